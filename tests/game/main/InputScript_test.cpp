// A replay script driving the real game through the shared frame loop: the events reach the game
// at their times, as a player's would.
#include "main/InputScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/AppDelegate.h"
#include "engine/backend/Runner.h"
#include "engine/java/HostJavaGate.h"
#include "engine/runtime/Engine.h"

namespace {

struct Replay_Result {
    size_t buttonSounds = 0;
    size_t moreApps = 0;
    double firstSoundAt = -1.0;
};

Replay_Result replay(const std::string& script, double seconds) {
    const auto parsed = parseScript(script, "test");
    EXPECT_EQ(parsed.error, "");
    eng::installHostJavaGate(eng::HostJavaOptions{});
    eng::EngineConfig config;
    config.assetPaths = {ROUGELINE_ASSET_DIR};
    eng::Engine engine(config);
    ScriptedPlatform platform({640.f, 1136.f}, expandScript(parsed.gestures));
    AppDelegate app;
    eng::RunOptions run;
    run.seconds = seconds;
    EXPECT_EQ(eng::runApplication(app, platform, engine, run), 0);
    EXPECT_TRUE(platform.finished());

    Replay_Result r;
    for (const auto& c : engine.audio.calls()) {
        if (c.kind != eng::RecordingAudioPlayer::Call::Kind::PlayEffect || c.file != "Button_Scale.mp3")
            continue;
        if (r.buttonSounds++ == 0) r.firstSoundAt = c.time;
    }
    r.moreApps = eng::hostJavaGate().callsTo("moreApps").size();
    engine.director.reset();
    return r;
}

TEST(Replay, TapsReachTheMoreGamesButtonAtTheirTimes) {
    // The loading screen's button sits at (59, 980) on the design frame.
    const auto once = replay("at 2 tap 59 980\n", 3.0);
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

}  // namespace
