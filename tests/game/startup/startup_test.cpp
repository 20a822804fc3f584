// Application start: the first-run block, later starts, the music and effects volumes, the fit
// globals, the globals of a fresh process, and background / foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Startup_Game.h"
#include "app/Globals.h"
#include "scenes/Loading_Screen.h"

namespace {

using startup_test::Startup_Game;
using startup_test::Temp_Folder;
using Call = eng::RecordingAudioPlayer::Call;

// Copies the store into a sorted map, so two snapshots can be compared with == whatever order the
// store lists its keys in.
std::map<std::string, std::string> dumped(const eng::KeyValueStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : store.dump()) out[k] = v;
    return out;
}

// Counts the logged audio calls of one kind; an empty file name matches every file.
size_t countCalls(Call::Kind kind, const std::string& file = "") {
    const auto calls = eng::audioLog().calls();
    return std::count_if(calls.begin(), calls.end(),
                         [&](const Call& c) { return c.kind == kind && (file.empty() || c.file == file); });
}

// Unlike the loading screen fixture this one does not start the game, so a test can choose the
// frame size or spoil the globals first. The folder comes before the game because the game's path
// needs it and it must outlive the game.
class Startup : public ::testing::Test {
protected:
    Temp_Folder folder;
    Startup_Game game{folder.path() / "progress.sqlite"};
};

TEST_F(Startup, FirstStartWritesTheDefaultsAndShowsTheLoadingScreen) {
    game.start();
    auto& store = game.store();
    EXPECT_TRUE(store.getBool("First_Time"));
    EXPECT_TRUE(store.getBool("SoundOn"));
    EXPECT_TRUE(store.getBool("MusicOn"));
    for (const char* k : {"COIN_STORE", "TROPHY_STORE", "Winner_Generate", "Trophy_Progress", "Line_Progress_PER"}) {
        EXPECT_TRUE(store.contains(k)) << k;
    }
    // The number is appended and not formatted in, so the stored name keeps the characters "%d",
    // as in "Level_NO_Unlock_%d1". Saved progress is read back under this exact name, and the next
    // line makes sure the plain form is not written.
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(store.contains("Level_NO_Unlock_%d" + std::to_string(n))) << n;
    EXPECT_FALSE(store.contains("Level_NO_Unlock_1"));
    EXPECT_EQ(store.pendingWrites(), 0u) << "every first-run write is flushed";

    ASSERT_NE(game.running(), nullptr);
    EXPECT_EQ(game.running()->getName(), "Loading_Screen");
    ASSERT_FALSE(game.sceneChanges.empty());
    EXPECT_EQ(game.sceneChanges.front().name, "Loading_Screen");
    EXPECT_EQ(game.engine().director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(game.engine().director.getWinSize(), eng::Size(640.f, 1136.f));

    // Exactly one start of the music; a second one during launch would fail here even though the
    // current track would look right.
    EXPECT_EQ(countCalls(Call::Kind::PlayMusic, "MainBgSound.mp3"), 1u);
    EXPECT_EQ(eng::audioLog().currentMusic(), "MainBgSound.mp3");
    const auto calls = eng::audioLog().calls();
    const auto play = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.kind == Call::Kind::PlayMusic; });
    ASSERT_NE(play, calls.end());
    EXPECT_TRUE(play->loop);
    EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), 0.17f);
    EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), 1.0f);
    EXPECT_EQ(Avtar_Name[2], "Lily");
}

TEST_F(Startup, SurfaceIsEightBitColourWithDepthAndStencil) {
    // Asked of a bare AppDelegate with no engine running, so the attributes must not depend on a
    // started game.
    const auto a = AppDelegate().surfaceAttributes();
    EXPECT_EQ((std::vector<int>{a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisamples}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(Startup, LaterStartsWriteNothingAndStillFillTheRosterAndStartTheMusic) {
    game.start();
    game.advance(1.0);  // past the seeding
    // This reference points into the running engine and must not be used after stop(); the flush
    // below puts the values on disk before that.
    auto& first = game.store();
    first.setInt("COIN_STORE", 777);
    first.setInt("Level_NO_Unlock_%d2", 1);
    first.setInt("Avatar_Name_NO", 9);
    first.flush();
    game.stop();

    game.start();
    // Taken right after the second start, so the comparison further down covers the two seconds
    // that follow, including the half-second mark. What the launch itself might reset is covered
    // by the two values checked next.
    const auto before = dumped(game.store());
    EXPECT_EQ(game.store().getInt("COIN_STORE"), 777);
    EXPECT_EQ(game.store().getInt("Level_NO_Unlock_%d2"), 1);
    // The roster lives in a global and not in the store, so every start has to fill it again, also
    // when the first-run block is skipped.
    EXPECT_EQ(Avtar_Name[26], "Jolie");
    // One and not two although the game has started twice: the log holds only the calls of the
    // current run.
    EXPECT_EQ(countCalls(Call::Kind::PlayMusic, "MainBgSound.mp3"), 1u);
    game.advance(2.0);
    EXPECT_EQ(dumped(game.store()), before) << "a later start seeds and resets nothing";
    EXPECT_EQ(game.store().getInt("Avatar_Name_NO"), 9);
}

TEST_F(Startup, SavedSwitchesSetTheVolumes) {
    struct Case {
        bool music, sound;
        float musicVolume, effectsVolume;
    };
    const Case cases[] = {
        {true, true, 0.17f, 1.0f},
        {false, true, 0.f, 1.0f},
        {true, false, 0.17f, 0.001f},
        {false, false, 0.f, 0.001f},
    };
    // Uses up the first-run block. Without this start, the block would run in the first case and
    // write its own SoundOn and MusicOn.
    game.start();
    for (const auto& c : cases) {
        game.store().setBool("MusicOn", c.music);
        game.store().setBool("SoundOn", c.sound);
        game.store().flush();
        // The test sets the switches straight in the store, so each case restarts the game to have
        // the volumes taken from them. Effects that are off get 0.001 and not 0, unlike the music.
        game.stop();
        game.start();
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sound " + (c.sound ? "on" : "off"));
        // The music is started in every case; switched off it plays at volume 0.
        EXPECT_EQ(countCalls(Call::Kind::PlayMusic, "MainBgSound.mp3"), 1u);
        EXPECT_TRUE(eng::audio().isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(eng::audio().getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(eng::audio().getEffectsVolume(), c.effectsVolume);
    }
}

TEST_F(Startup, FitGlobalsComeFromTheScreenSizeBeforeTheDesignFrame) {
    struct Case {
        eng::Size frame;
        float scaleX, scaleY;
    };
    // The scale undoes the uneven stretch of the 640 x 1136 design. For 1080 x 2400 the factors
    // are 1.6875 across and 2.1127 up, a ratio of 1.252, so the height shrinks by 1 / 1.252. For
    // 768 x 1024 they are 1.2 and 0.9014, so the width shrinks to 0.751.
    const Case cases[] = {
        {{640.f, 1136.f}, 1.f, 1.f},
        {{1080.f, 2400.f}, 1.f, 1.f / 1.2519562f},
        {{768.f, 1024.f}, 0.7511737f, 1.f},
    };
    for (const auto& c : cases) {
        // start() first stops the previous run, so the three sizes can share one game object.
        game.start(c.frame);
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        EXPECT_EQ(Device_SIZE, c.frame);
        EXPECT_FLOAT_EQ(Max_ScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(Max_ScaleY, c.scaleY);
        // The design size stays the same on every frame; only Device_SIZE follows the real one.
        EXPECT_EQ(game.engine().director.getWinSize(), eng::Size(640.f, 1136.f));
        // The loading screen undoes the stretch once, on its root layer.
        auto* screen = game.find<Loading_Screen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->Root_Layer->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(screen->Root_Layer->getScaleY(), c.scaleY);
    }
}

TEST_F(Startup, EveryStartBeginsFromTheGlobalsOfAFreshProcess) {
    // Each global gets a value that differs from its expected start value, so one that start()
    // forgets to reset is noticed. The tests share one process, and leftovers would otherwise pass
    // from one to the next.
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
    Avtar_Name[28] = "left over";
    game.start();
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
    // Drawn at random, so only its range can be checked here.
    EXPECT_GE(Categories_Move, 10);
    EXPECT_LE(Categories_Move, 14);
}

TEST_F(Startup, CategoriesMoveIsDrawnFromTheSharedRandomEngine) {
    std::vector<int> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::EngineConfig config;
        config.seed = seed;
        // The engine must exist before the reset, which draws from its random numbers. It is
        // destroyed at the end of each pass, so every seed starts afresh, and fixed seeds give the
        // same forty results on each run.
        eng::Engine engine(config);
        Reset_Globals();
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
    game.start();
    game.advance(2.0);
    auto* screen = game.find<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    // Remembered at 2 s together with the clock, to compare after the pause.
    const int count = screen->Percent_Count;
    const double clock = game.now();

    game.app().applicationDidEnterBackground();
    EXPECT_FALSE(game.engine().director.isAnimating());
    // These 180 calls of the main loop must do nothing while the director is stopped; neither the
    // count nor the game clock may move.
    game.advance(3.0);
    EXPECT_EQ(screen->Percent_Count, count);
    EXPECT_EQ(game.now(), clock);

    game.app().applicationWillEnterForeground();
    EXPECT_TRUE(game.engine().director.isAnimating());
    game.advance(1.0);
    EXPECT_EQ(game.find<Loading_Screen>(), screen) << "nothing is rebuilt";
    // One second after the resume adds ten points, so the three seconds in the background are not
    // caught up.
    EXPECT_EQ(screen->Percent_Count, count + 10);
    // The music was started once at launch, and coming back to the foreground must not start it
    // from the beginning.
    EXPECT_EQ(countCalls(Call::Kind::PlayMusic), 1u);
}

}  // namespace
