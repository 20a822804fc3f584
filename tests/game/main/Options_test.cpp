// The program's command line and replay scripts: valid forms, and clear errors for bad ones.
#include "main/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/InputScript.h"

namespace {

TEST(ProgramOptions, ReadsEveryPlayOption) {
    const auto r = parseOptions(
        {"--headless", "--seconds",       "12.5",    "--size",     "1080x2400", "--data",           "/tmp/d",
         "--seed",     "4294967295",      "--trace", "--script",   "s.txt",     "--assets",         "a",
         "--offline",  "--banner-height", "90",      "--rewarded", "fail",      "--rewarded-delay", "0.5"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.command, Options::Command::Play);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.size, eng::Size(1080.f, 2400.f));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.assetDirs, std::vector<std::string>{"a"});
    EXPECT_TRUE(o.java.offline);
    EXPECT_EQ(o.java.bannerHeight, 90);
    EXPECT_EQ(o.java.rewarded, eng::HostJavaOptions::Rewarded::Fail);
    EXPECT_FLOAT_EQ(o.java.rewardedDelay, 0.5f);
}

TEST(ProgramOptions, DefaultsRunUntilTheGameEndsOnTheDesignFrame) {
    const auto r = parseOptions({"--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_LT(r.options.seconds, 0.0);
    EXPECT_EQ(r.options.size, eng::Size(640.f, 1136.f));
    EXPECT_FALSE(r.options.seed.has_value());
}

TEST(ProgramOptions, StoreCommands) {
    auto dump = parseOptions({"store", "dump", "--data", "D"});
    ASSERT_EQ(dump.error, "");
    EXPECT_EQ(dump.options.command, Options::Command::StoreDump);
    EXPECT_EQ(dump.options.dataDir, "D");
    auto reset = parseOptions({"store", "reset", "--yes"});
    ASSERT_EQ(reset.error, "");
    EXPECT_EQ(reset.options.command, Options::Command::StoreReset);
    EXPECT_TRUE(reset.options.yes);
}

TEST(ProgramOptions, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--headless", "extra"}, "unexpected argument 'extra'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "bad value '-1' for --seconds"},
        {{"--seconds", "12s"}, "bad value '12s' for --seconds"},
        {{"--seconds", "nan"}, "bad value 'nan' for --seconds"},
        {{"--size", "1080"}, "bad value '1080' for --size"},
        {{"--size", "0x100"}, "bad value '0x100' for --size"},
        {{"--size", "12.5x100"}, "bad value '12.5x100' for --size"},
        {{"--seed", "4294967296"}, "bad value '4294967296' for --seed"},
        {{"--seed", "-3"}, "bad value '-3' for --seed"},
        {{"--rewarded", "maybe"}, "bad value 'maybe' for --rewarded"},
        {{"--banner-height", "tall"}, "bad value 'tall' for --banner-height"},
        {{"--rewarded-delay", "-2"}, "bad value '-2' for --rewarded-delay"},
        {{"--data", ""}, "bad value '' for --data"},
        {{"--yes"}, "unknown option '--yes'"},
        {{"store"}, "'store' needs a command"},
        {{"store", "wipe"}, "unknown store command 'wipe'"},
        {{"store", "dump", "--headless"}, "option --headless does not apply to 'store'"},
    };
    for (const auto& c : cases) {
        const auto r = parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0] " << (c.args.empty() ? "" : c.args[0]) << ": got '" << r.error << "'";
    }
}

TEST(ProgramOptions, DataFolderFollowsXdgThenHome) {
    Options o;
    std::string error;
    o.dataDir = "/given";
    EXPECT_EQ(dataFolder(o, error), "/given");
    o.dataDir.clear();
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(dataFolder(o, error), "/xdg/rougeline");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(dataFolder(o, error), "/home/player/.local/share/rougeline");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(storeFile("/d"), "/d/progress.sqlite");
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

}  // namespace
