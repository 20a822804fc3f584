// Replay scripts: the three gesture forms, malformed lines named with their line number, the timed
// events a script expands to, and a script driving the real game through the shared frame loop
// (the events reach the game at their times, as a player's would).
#include "drivers/InputScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/host/HostJava.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Runner.h"

namespace {

struct ReplayResult {
    size_t buttonSounds = 0;
    size_t moreApps = 0;
    double firstSoundAt = -1.0;
    double endedAt = 0.0;     // game time when the run stopped
    bool scriptDone = false;  // every event of the script was played
};

ReplayResult replay(const std::string& script, double seconds) {
    const auto parsed = parseScript(script, "test");
    EXPECT_EQ(parsed.error, "");
    installHostJava(HostJavaOptions{});
    eng::EngineConfig config;
    config.assetPaths = {ROUGELINE_ASSET_DIR};
    eng::Engine engine(config);
    ScriptedPlatform platform({640.f, 1136.f}, parsed.gestures);
    AppDelegate app;
    eng::RunOptions run;
    run.seconds = seconds;
    EXPECT_EQ(eng::runApplication(app, platform, engine, run), 0);

    ReplayResult r;
    r.scriptDone = platform.finished();
    r.endedAt = engine.director.getTotalTime();
    for (const auto& c : engine.audio.calls()) {
        if (c.kind != eng::RecordingAudioPlayer::Call::Kind::PlayEffect || c.file != "Button_Scale.mp3")
            continue;
        if (r.buttonSounds++ == 0) r.firstSoundAt = c.time;
    }
    r.moreApps = eng::hostJavaGate().callsTo("moreApps").size();
    engine.director.reset();
    return r;
}

TEST(ReplayScript, ReadsTheThreeFormsWithCommentsAndBlankLines) {
    const auto parsed = parseScript(
        "# a short game\n"
        "\n"
        "at 0.5 tap 59 980\n"
        "   at 12 drag 100 200 300 400 0.5   # swipe\n"
        "at 13 key back\n",
        "s.txt");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.gestures.size(), 3u);
    EXPECT_EQ(parsed.gestures[0].kind, ScriptGesture::Kind::Tap);
    EXPECT_DOUBLE_EQ(parsed.gestures[0].at, 0.5);
    EXPECT_EQ(parsed.gestures[0].from, eng::Vec2(59.f, 980.f));
    EXPECT_EQ(parsed.gestures[1].kind, ScriptGesture::Kind::Drag);
    EXPECT_EQ(parsed.gestures[1].to, eng::Vec2(300.f, 400.f));
    EXPECT_DOUBLE_EQ(parsed.gestures[1].duration, 0.5);
    EXPECT_EQ(parsed.gestures[1].line, 4);
    EXPECT_EQ(parsed.gestures[2].kind, ScriptGesture::Kind::Back);
}

TEST(ReplayScript, MalformedLinesAreErrorsWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"at 1 tap 1 2\nat 2 tip 3 4\n", "s.txt:2: unknown action 'tip'"},
        {"tap 1 2\n", "s.txt:1: expected"},
        {"\n\nat x tap 1 2\n", "s.txt:3: bad time 'x'"},
        {"at -1 tap 1 2\n", "s.txt:1: bad time '-1'"},
        {"at 1 tap 1\n", "s.txt:1: expected 'at T tap X Y'"},
        {"at 1 tap 1 2 3\n", "s.txt:1: expected 'at T tap X Y'"},
        {"at 1 tap 1 y\n", "s.txt:1: expected 'at T tap X Y'"},
        {"at 1 drag 1 2 3 4\n", "s.txt:1: expected 'at T drag X1 Y1 X2 Y2 D'"},
        {"at 1 drag 1 2 3 4 -1\n", "s.txt:1: bad drag length '-1'"},
        {"at 1 key menu\n", "s.txt:1: expected 'at T key back'"},
        {"at 1\n", "s.txt:1: expected"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseScript(c.text, "s.txt");
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave '" << parsed.error << "'";
        EXPECT_TRUE(parsed.gestures.empty());
    }
}

TEST(ReplayScript, GesturesBecomeTimedEventsInOrder) {
    using K = eng::InputEvent::Kind;
    const auto parsed = parseScript("at 2 key back\nat 1 tap 10 20\nat 1.5 drag 0 0 60 0 0.05\n", "s");
    ASSERT_EQ(parsed.error, "");
    const double f = 1.0 / 60.0;
    const auto events = expandScript(parsed.gestures, f);
    std::vector<std::pair<double, K>> got;
    for (const auto& e : events) got.emplace_back(e.at, e.event.kind);
    const std::vector<std::pair<double, K>> want = {
        {1.0, K::TouchBegan},     {1.0 + f, K::TouchEnded},     {1.5, K::TouchBegan},
        {1.5 + f, K::TouchMoved}, {1.5 + 2 * f, K::TouchMoved}, {1.55, K::TouchMoved},
        {1.55, K::TouchEnded},    {2.0, K::KeyPressed},         {2.0 + f, K::KeyReleased},
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
        EXPECT_EQ(got[i].second, want[i].second) << i;
    }
    // The drag runs along its line to the end point, on a touch of its own.
    EXPECT_EQ(events[5].event.location, eng::Vec2(60.f, 0.f));
    EXPECT_NEAR(events[3].event.location.x, 20.f, 1e-4f);
    EXPECT_NE(events[0].event.touchId, events[2].event.touchId);
    EXPECT_EQ(events[8].event.key, eng::KeyCode::Back);
}

// A drag is played as it goes: a one-line drag of 1e7 s is one cursor, not 600 million events
// made before the game starts. Its moves come one a frame, along its line.
TEST(ReplayScript, ALongDragIsMadeAsItPlays) {
    const auto parsed = parseScript("at 1 drag 0 0 640 1136 1e7\nat 2 tap 10 20\n", "s");
    ASSERT_EQ(parsed.error, "");
    ScriptTimeline timeline(parsed.gestures);
    std::vector<TimedInput> due;
    timeline.take(0.99, due);
    EXPECT_TRUE(due.empty());
    timeline.take(1.0 + 0.5 / 60.0, due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].event.kind, eng::InputEvent::Kind::TouchBegan);
    EXPECT_EQ(due[0].event.location, eng::Vec2(0.f, 0.f));

    // Up to 3 s: a move per frame, the tap in between, nothing ahead of its time.
    timeline.take(3.0, due);
    size_t moves = 0;
    for (const auto& e : due) moves += e.event.kind == eng::InputEvent::Kind::TouchMoved;
    EXPECT_NEAR(static_cast<double>(moves), 120.0, 1.0);
    for (size_t i = 1; i < due.size(); ++i) EXPECT_LE(due[i - 1].at, due[i].at);
    EXPECT_LE(due.back().at, 3.0);
    EXPECT_GT(due.back().event.location.x, 0.f);
    EXPECT_LT(due.back().event.location.x, 0.001f);
    EXPECT_FALSE(timeline.finished());
}

// Coordinates that a touch's floats cannot hold are malformed lines, not infinite touches.
TEST(ReplayScript, CoordinatesMustFitATouch) {
    for (const char* text : {"at 1 tap 1e39 5\n", "at 1 drag 0 0 -1e300 4 1\n"}) {
        const auto parsed = parseScript(text, "s");
        EXPECT_EQ(parsed.error.rfind("s:1: expected", 0), 0u) << text << ": " << parsed.error;
    }
    EXPECT_EQ(parseScript("at 1 drag 0 0 3.4e38 4 1e300\n", "s").error, "");
}

TEST(Replay, TapsReachTheMoreGamesButtonAtTheirTimes) {
    // The loading screen's button sits at (59, 980) on the design frame.
    const auto once = replay("at 2 tap 59 980\n", 3.0);
    EXPECT_TRUE(once.scriptDone);
    EXPECT_EQ(once.buttonSounds, 1u);
    EXPECT_EQ(once.moreApps, 1u);
    EXPECT_NEAR(once.firstSoundAt, 2.0, 0.05);

    // Within the button's busy time a second tap does nothing; after it, it opens again.
    EXPECT_EQ(replay("at 1 tap 59 980\nat 1.5 tap 59 980\n", 3.0).moreApps, 1u);
    EXPECT_EQ(replay("at 1 tap 59 980\nat 3 tap 59 980\n", 4.0).moreApps, 2u);
    // A drag that starts on the button also counts as a touch beginning there.
    EXPECT_EQ(replay("at 1 drag 59 980 300 300 0.2\n", 2.0).buttonSounds, 1u);
    EXPECT_EQ(replay("at 1 tap 400 500\n", 2.0).buttonSounds, 0u);
}

// The whole game under a script with a drag far longer than the run: it plays, and ends with it.
TEST(Replay, AScriptWithADragLongerThanTheRunPlays) {
    const auto r = replay("at 1 drag 0 0 640 1136 1e7\nat 2 tap 59 980\n", 3.0);
    EXPECT_NEAR(r.endedAt, 3.0, 0.02);
    EXPECT_FALSE(r.scriptDone) << "the drag goes on past the run";
    EXPECT_EQ(r.buttonSounds, 1u) << "the tap beside it is played";
}

}  // namespace
