// Application start: the first-run block, later starts, the music and effects volumes, the fit
// globals, the globals of a fresh process, and background / foreground.
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/Globals.h"
#include "harness/Harness.h"
#include "harness/game/FirstRunDefaults.h"
#include "scenes/Loading_Screen.h"

namespace {

using Call = eng::RecordingAudioPlayer::Call;
using eng::test::Harness;

// Copies the dump into a map sorted by key, so two snapshots compare equal with == whatever order
// the rows come in.
std::map<std::string, std::string> dumped(const eng::KeyValueStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : store.dump()) out[k] = v;
    return out;
}

// An empty file name matches every file, so leaving it out counts all calls of that kind.
size_t countCalls(const Harness& h, Call::Kind kind, const std::string& file = "") {
    const auto calls = h.audioCalls();
    return std::count_if(calls.begin(), calls.end(),
                         [&](const Call& c) { return c.kind == kind && (file.empty() || c.file == file); });
}

// The harness is declared before the delegate, so the delegate is destroyed first, while the
// engine side still exists.
class Startup : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE returns from start() only: the failure is recorded, but the test body
    // that called it carries on.
    void start() { ASSERT_TRUE(h.launch(app)); }
    // Launches the same delegate object a second time on a new engine, so state that leaks from
    // one run to the next can show up in the tests.
    void restart() {
        h.restartEngine();
        start();
    }
    Harness h;
    AppDelegate app;
};

TEST_F(Startup, FirstStartWritesTheDefaultsAndShowsTheLoadingScreen) {
    start();
    game_test::expectFirstRunDefaults(h.store());
    // What a restart reads is what was written.
    h.reopenStore();
    EXPECT_TRUE(h.store().getBool("First_Time"));
    // The "%d" is literally part of the stored key, with the level number appended after it; it is
    // not a format to be filled in.
    EXPECT_TRUE(h.store().contains("Level_NO_Unlock_%d8"));

    EXPECT_EQ(h.runningSceneName(), "Loading_Screen");
    ASSERT_FALSE(h.sceneHistory().empty());
    EXPECT_EQ(h.sceneHistory().front(), "Loading_Screen");
    EXPECT_EQ(h.director().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(h.director().getWinSize(), eng::Size(640.f, 1136.f));
    EXPECT_TRUE(h.director().hasView());

    EXPECT_EQ(countCalls(h, Call::Kind::PlayMusic, "MainBgSound.mp3"), 1u);
    EXPECT_EQ(h.currentMusic(), "MainBgSound.mp3");
    const auto calls = h.audioCalls();
    const auto play = std::find_if(calls.begin(), calls.end(),
                                   [](const Call& c) { return c.kind == Call::Kind::PlayMusic; });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(play, calls.end());
    EXPECT_TRUE(play->loop);
    EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), 0.17f);
    EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), 1.0f);
    EXPECT_EQ(Avtar_Name[2], "Lily");
}

TEST_F(Startup, SurfaceIsEightBitColourWithDepthAndStencil) {
    const auto a = app.surfaceAttributes();
    // Compared as one vector, so a mismatch prints all seven values together.
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisamples}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(Startup, LaterStartsWriteNothingAndStillFillTheRosterAndStartTheMusic) {
    start();
    // The seeding also writes Avatar_Name_NO, so the values below are set only once it has run;
    // set earlier, the 9 would be overwritten.
    h.advance(1.0);  // past the seeding
    h.store().setInt("COIN_STORE", 777);
    h.store().setInt("Level_NO_Unlock_%d2", 1);
    h.store().setInt("Avatar_Name_NO", 9);
    h.store().flush();

    restart();
    // Taken after the launch, so the comparison below covers the 2.0 s that follow, long enough
    // for a second seeding to show. The values read next cover the launch itself.
    const auto before = dumped(h.store());
    EXPECT_EQ(h.store().getInt("COIN_STORE"), 777);
    EXPECT_EQ(h.store().getInt("Level_NO_Unlock_%d2"), 1);
    EXPECT_EQ(Avtar_Name[26], "Jolie");
    // One call, not two: the recorded calls start afresh with the restarted engine.
    EXPECT_EQ(countCalls(h, Call::Kind::PlayMusic, "MainBgSound.mp3"), 1u);
    h.advance(2.0);
    EXPECT_EQ(dumped(h.store()), before) << "a later start seeds and resets nothing";
    EXPECT_EQ(h.store().getInt("Avatar_Name_NO"), 9);
}

TEST_F(Startup, SavedSwitchesSetTheVolumes) {
    struct Case {
        bool music, sound;
        float musicVolume, effectsVolume;
    };
    // The two switches differ when off: music goes to exactly 0, while effects stay at 0.001.
    const Case cases[] = {
        {true, true, 0.17f, 1.0f},
        {false, true, 0.f, 1.0f},
        {true, false, 0.17f, 0.001f},
        {false, false, 0.f, 0.001f},
    };
    // This first start fills the store with its defaults, so each case below is a later start that
    // only has its switches changed.
    start();
    for (const auto& c : cases) {
        h.store().setBool("MusicOn", c.music);
        h.store().setBool("SoundOn", c.sound);
        h.store().flush();
        restart();
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " +
                     (c.sound ? "on" : "off"));
        // The music is started in every case; switched off it plays at volume 0.
        EXPECT_EQ(countCalls(h, Call::Kind::PlayMusic, "MainBgSound.mp3"), 1u);
        EXPECT_TRUE(eng::audio().isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), c.effectsVolume);
    }
}

TEST(StartupScreens, FitGlobalsComeFromTheScreenSizeBeforeTheDesignFrame) {
    struct Case {
        eng::Size frame;
        float scaleX, scaleY;
    };
    // The scale on the squeezed axis is the ratio of the two stretches. For 1080x2400, x stretches
    // by 1080/640 = 1.6875 and y by 2400/1136 = 2.1127; y is 1.25196 times too tall, so scaleY is
    // its inverse, about 0.799. For 768x1024 the stretches are 1.2 and 0.9014, so scaleX is
    // 0.9014/1.2 = 0.7512.
    const Case cases[] = {
        {{640.f, 1136.f}, 1.f, 1.f},
        {{1080.f, 2400.f}, 1.f, 1.f / 1.2519562f},
        {{768.f, 1024.f}, 0.7511737f, 1.f},
    };
    for (const auto& c : cases) {
        eng::test::HarnessOptions options;
        options.frame = c.frame;
        // The frame size is fixed when the harness is built, so each case needs its own harness
        // and delegate.
        Harness h(options);
        AppDelegate app;
        ASSERT_TRUE(h.launch(app));
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        // Device_SIZE keeps the real screen size, while the director reports the 640x1136 design
        // size in every case.
        EXPECT_EQ(Device_SIZE, c.frame);
        EXPECT_FLOAT_EQ(Max_ScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(Max_ScaleY, c.scaleY);
        EXPECT_EQ(h.director().getWinSize(), eng::Size(640.f, 1136.f));
        // The loading screen undoes the stretch once, on its root layer.
        auto* screen = h.find<Loading_Screen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->rootLayer->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(screen->rootLayer->getScaleY(), c.scaleY);
    }
}

TEST_F(Startup, EveryStartBeginsFromTheGlobalsOfAFreshProcess) {
    // Each global gets a value unlike the one expected after the start, so one that is not reset
    // fails its check.
    Selected_Level = -1;
    Level_Categories = 4;
    Name_Show_No = 20;
    Coin_CNT = 5000;
    Collected_Trophy = 99;
    PopupOpen = true;
    Icon_Show_true = true;
    AD_Unlock = true;
    Trophy_CNT = 288;
    Max_Gap_HEIGHT = 40.f;
    // Starting up refills the roster, but entry 28 must come out empty, so the old text may not
    // survive there.
    Avtar_Name[28] = "left over";
    start();
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_EQ(Level_Categories, 1);
    EXPECT_EQ(Name_Show_No, 2);
    EXPECT_EQ(Coin_CNT, 0);
    EXPECT_EQ(Collected_Trophy, 0);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FALSE(Icon_Show_true);
    EXPECT_FALSE(AD_Unlock);
    EXPECT_EQ(Trophy_CNT, 36);
    EXPECT_EQ(Max_Gap_HEIGHT, 0.f);
    EXPECT_TRUE(Avtar_Name[28].empty());
    EXPECT_EQ(Item_Scale, 0.6f);
    // Drawn at random on each reset, so only its range can be checked here.
    EXPECT_GE(Categories_Move, 10);
    EXPECT_LE(Categories_Move, 14);
}

TEST(StartupRandom, CategoriesMoveIsDrawnFromTheSharedRandomEngine) {
    std::vector<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::EngineConfig config;
        config.seed = seed;
        // The engine must exist before resetGlobals(), which draws from the random engine this
        // seed set up. The seeds are fixed, so the coverage check below gives the same result on
        // every run.
        eng::Engine engine(config);
        resetGlobals();
        seen.push_back(Categories_Move);
    }
    for (int v : seen) {
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 14);
    }
    // Forty seeds reach every value of 10..14.
    for (int v = 10; v <= 14; ++v) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;
}

TEST_F(Startup, BackgroundStopsTheFrameLoopAndForegroundResumesTheSameScene) {
    start();
    h.advance(2.0);
    auto* screen = h.find<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    // Both values are saved before going to the background, to prove that neither moves while the
    // loop is stopped.
    const int count = screen->percentCount;
    const double clock = h.time();

    h.platform().onBackground();
    EXPECT_FALSE(h.director().isAnimating());
    h.advance(3.0);
    EXPECT_EQ(screen->percentCount, count);
    EXPECT_EQ(h.time(), clock);

    h.platform().onForeground();
    EXPECT_TRUE(h.director().isAnimating());
    h.advance(1.0);
    EXPECT_EQ(h.find<Loading_Screen>(), screen) << "nothing is rebuilt";
    // The counter gains 10 in one second of running. The 3 s spent in the background are not
    // caught up, which would have given count + 40.
    EXPECT_EQ(screen->percentCount, count + 10);
    // No file name is given, so music of any name started on returning to the foreground would
    // raise the count.
    EXPECT_EQ(countCalls(h, Call::Kind::PlayMusic), 1u);
}

}  // namespace
