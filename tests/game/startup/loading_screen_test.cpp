// The loading screen: its nodes, the ten-second count, the one hand-over to the level selection,
// the entrance, the more-games button and the first-run seeding.
#include <gtest/gtest.h>

#include <algorithm>

#include "Startup_Game.h"
#include "app/Globals.h"
#include "scenes/Loading_Screen.h"

namespace {

using startup_test::Startup_Game;
using startup_test::Temp_Folder;

// Counts how often one sound file appears in the shared audio log, over the whole run so far and
// not since the last check.
size_t effectsPlayed(const std::string& file) {
    const auto played = eng::audioLog().effectsPlayed();
    return std::count(played.begin(), played.end(), file);
}

// Tallies the item keys by name alone, whatever their value. The rfind with position 0 can match
// only at the very start of the key, so "Level_" further inside a name does not exclude it.
size_t itemKeys(const eng::KeyValueStore& store) {
    size_t n = 0;
    for (const auto& [k, v] : store.dump()) {
        n += k.find("_unlock_") != std::string::npos && k.rfind("Level_", 0) != 0;
    }
    return n;
}

// Starts the real game on a new store file for each test, so no progress carries over from one
// test to the next and each one sees a first run.
class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed launch assertion inside start() returns only from start(), yet gtest still
        // counts it as fatal and leaves out the test body.
        game.start();
        screen = game.find<Loading_Screen>();
        ASSERT_NE(screen, nullptr);
    }
    // Must be declared before the game: the game's store path is built from it, and members are
    // destroyed in reverse, so the game stops before its folder is deleted.
    Temp_Folder folder;
    Startup_Game game{folder.path() / "progress.sqlite"};
    Loading_Screen* screen = nullptr;
};

TEST_F(LoadingScreen, BuildsItsNodesOnTheRootLayer) {
    auto* root = screen->Root_Layer;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen);
    for (eng::Node* n : std::initializer_list<eng::Node*>{screen->Background, screen->Rays, screen->Character,
                                                          screen->Title, screen->Progress_Back, screen->More_Games}) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getParent(), root);
    }
    // Drawn in creation order: background first, the button last.
    const auto& kids = root->getChildren();
    // The bar and the label are nested deeper, under the back plate, so only six nodes are direct
    // children here.
    ASSERT_EQ(kids.size(), 6u);
    EXPECT_EQ(kids.front().get(), screen->Background);
    EXPECT_EQ(kids.back().get(), screen->More_Games);

    EXPECT_EQ(screen->Background->getTextureFile(), "LD_BG.png");
    EXPECT_EQ(screen->Background->getPosition(), eng::Vec2(320.f, 568.f));

    EXPECT_EQ(screen->Rays->getType(), eng::ProgressBar::Type::Radial);
    EXPECT_EQ(screen->Rays->getPosition(), eng::Vec2(318.f, 821.f));
    EXPECT_FLOAT_EQ(screen->Rays->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(screen->Rays->getRotation(), -180.f);
    EXPECT_EQ(screen->Rays->getPercentage(), 0.f);

    EXPECT_EQ(screen->Character->getTextureFile(), "LD_Character.png");
    EXPECT_EQ(screen->Character->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    // The width is already at its final 0.6 while the height is 0, so the entrance has only the
    // height left to grow.
    EXPECT_FLOAT_EQ(screen->Character->getScaleX(), 0.6f);
    EXPECT_EQ(screen->Character->getScaleY(), 0.f);

    EXPECT_EQ(screen->Title->getPosition(), eng::Vec2(320.f, 350.f));
    EXPECT_EQ(screen->Title->getScaleX(), 0.f);
    EXPECT_EQ(screen->Title->getScaleY(), 0.f);

    EXPECT_EQ(screen->Progress_Back->getPosition(), eng::Vec2(320.f, 100.f));
    auto* bar = screen->Progress_Bar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), screen->Progress_Back);
    EXPECT_EQ(bar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), eng::Vec2(0.f, 1.f));
    EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(1.f, 0.f));
    const eng::Size barSize = bar->getContentSize();
    // Half of the bar's own size, measured in the back plate's coordinates. The expected values
    // come from the loaded picture, so new artwork of another size does not break this check.
    EXPECT_EQ(bar->getPosition(), eng::Vec2(barSize.width / 2.f, barSize.height / 2.f));

    auto* label = screen->Percent_Label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), bar);
    EXPECT_EQ(label->getString(), "0%");
    EXPECT_EQ(label->getFontFile(), "IMPACT.TTF");
    EXPECT_EQ(label->getFontSize(), 70.f);
    EXPECT_EQ(label->getTextColor(), eng::Color4B::white());
    EXPECT_EQ(label->getPosition(), eng::Vec2(barSize.width / 2.f + 10.f, barSize.height / 2.f + 20.f));

    EXPECT_EQ(screen->More_Games->getTextureFile(), "BT_MORE.png");
    EXPECT_EQ(screen->More_Games->getPosition(), eng::Vec2(59.f, 980.f));
    EXPECT_FLOAT_EQ(screen->More_Games->getScaleX(), 0.6f);
}

TEST_F(LoadingScreen, CountsToOneHundredInTenSecondsAndHandsOverOnceAboutASecondLater) {
    int highest = 0;
    std::string lastLabel;
    bool sawFifty = false;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        game.frames(1);
        // The screen is looked up anew in each frame and not taken from the fixture. Once the
        // level selection runs the search gives null, and the highest count and the last label
        // keep their final values.
        if (auto* s = game.find<Loading_Screen>()) {
            highest = std::max(highest, s->Percent_Count);
            lastLabel = s->Percent_Label->getString();
            // Frames are about 0.0167 s apart and the window is 0.02 s wide, so frame 300 at 5.0 s
            // falls inside while its neighbours at 4.983 and 5.017 s stay out.
            if (game.now() > 4.99 && game.now() < 5.01) {
                sawFifty = true;
                EXPECT_NEAR(s->Percent_Count, 50, 1);
                EXPECT_NEAR(s->Progress_Bar->getPercentage(), 50.f, 1.5f);
            }
            // Frame 602, at about 10.033 s, lands here: just after the count is full and well
            // before the hand-over at 11 s.
            if (game.now() > 10.02 && game.now() < 10.05) {
                EXPECT_EQ(s->Percent_Count, 100);
                EXPECT_EQ(s->Percent_Label->getString(), "100%");
                EXPECT_FLOAT_EQ(s->Progress_Bar->getPercentage(), 100.f);
            }
        }
    }
    // Proves that the half-way checks really ran; had no frame hit the window, they would have
    // been passed over in silence.
    EXPECT_TRUE(sawFifty);
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(lastLabel, "100%");

    std::vector<double> levelScreens;
    // The fixture's scene callback notes every change with its time, so this catches both a
    // repeated request and a late one.
    for (const auto& c : game.sceneChanges) {
        if (c.name == "LevelScreen") levelScreens.push_back(c.at);
    }
    ASSERT_EQ(levelScreens.size(), 1u) << "the level selection is requested exactly once";
    EXPECT_NEAR(levelScreens.front(), 11.0, 0.1);
    ASSERT_NE(game.running(), nullptr);
    EXPECT_EQ(game.running()->getName(), "LevelScreen");
}

TEST_F(LoadingScreen, ExtraCountUpdatesNeverPassOneHundred) {
    game.advance(10.5);
    ASSERT_EQ(screen->Percent_Count, 100);
    // Called by hand while the count is full but the hand-over is still about half a second away;
    // each call must leave the count and label alone and ask for no further scene.
    for (int i = 0; i < 5; ++i) screen->Progress_Update();
    EXPECT_EQ(screen->Percent_Count, 100);
    EXPECT_EQ(screen->Percent_Label->getString(), "100%");
    game.advance(1.0);
    size_t requests = 0;
    // The comparison adds 1 for each change to the level selection, and 11.5 s is late enough for
    // the real one to have happened.
    for (const auto& c : game.sceneChanges) requests += c.name == "LevelScreen";
    EXPECT_EQ(requests, 1u);
}

TEST_F(LoadingScreen, EntranceGrowsTitleAndCharacterAndSweepsTheRays) {
    game.advance(1.2);
    EXPECT_GT(screen->Title->getScaleX(), 0.f) << "the title starts at 1 s";
    EXPECT_EQ(screen->Character->getScaleY(), 0.f) << "the character waits half a second";
    game.advance(1.0);
    EXPECT_NEAR(screen->Title->getScaleX(), 0.6f, 1e-4f);
    EXPECT_NEAR(screen->Character->getScaleX(), 0.6f, 1e-4f);
    EXPECT_NEAR(screen->Character->getScaleY(), 0.6f, 1e-4f);
    // Rays: from 2 s, three sweeps of 2.5 s, each back to 0 at its end.
    game.advance(1.0);  // 3.2 s: half-way through the first sweep's fill
    // 1.2 s into the first sweep; the wide band allows for the exact frame on which the sweep
    // began.
    EXPECT_GT(screen->Rays->getPercentage(), 40.f);
    EXPECT_LT(screen->Rays->getPercentage(), 80.f);
    game.advance(6.2);  // 9.4 s: the third sweep fading out
    // The third sweep starts at 2 + 2 * 2.5 = 7 s and ends at 9.5 s, so the checks at 9.4 s and
    // 9.6 s sit on either side of its end.
    EXPECT_TRUE(screen->Rays->isRunningAction());
    game.advance(0.2);  // 9.6 s: all three sweeps over
    EXPECT_FALSE(screen->Rays->isRunningAction());
    EXPECT_EQ(screen->Rays->getPercentage(), 0.f);
}

TEST_F(LoadingScreen, TwoQuickTapsOnMoreGamesOpenItOnce) {
    // The button's own position can serve as the touch point only because the default 640 x 1136
    // frame leaves the root layer at scale 1. On a wider frame the button is drawn elsewhere.
    const eng::Vec2 button = screen->More_Games->getPosition();
    game.tap(button);
    game.advance(0.5);
    game.tap(button);  // within the 1.3 s the button stays busy
    EXPECT_EQ(effectsPlayed("Button_Scale.mp3"), 1u);
    // Together with the half second above this passes the 1.3 s busy time, so the third tap is
    // accepted again.
    game.advance(1.0);
    EXPECT_FALSE(screen->More_Games->isRunningAction());
    EXPECT_FLOAT_EQ(screen->More_Games->getScaleX(), 1.0f) << "it keeps scale 1, not its first scale";
    game.tap(button);
    // No wait is needed: tap() runs one frame for the touch and one for the release, and the sound
    // has been logged by then.
    EXPECT_EQ(effectsPlayed("Button_Scale.mp3"), 2u);
}

TEST_F(LoadingScreen, TapsAreIgnoredWhileAPopupIsOpenOrOffTheButton) {
    // PopupOpen is a global shared with the game, so it is cleared right after the first tap; left
    // on, it would also block the second and hide what that one tests.
    PopupOpen = true;
    game.tap(screen->More_Games->getPosition());
    PopupOpen = false;
    game.tap({600.f, 100.f});
    game.advance(0.2);
    EXPECT_EQ(effectsPlayed("Button_Scale.mp3"), 0u);
    EXPECT_FALSE(screen->More_Games->isRunningAction());
}

TEST_F(LoadingScreen, FirstRunSeedsAtHalfASecondAndALaterRunSeedsNothing) {
    game.advance(0.4);
    EXPECT_EQ(itemKeys(game.store()), 0u);
    EXPECT_FALSE(game.store().contains("Unlock_Seeded"));
    EXPECT_FALSE(game.store().contains("Avatar_Name_NO"));
    game.advance(0.2);
    EXPECT_EQ(itemKeys(game.store()), 99u + 3u * 495u);
    EXPECT_TRUE(game.store().getBool("Unlock_Seeded"));
    EXPECT_EQ(game.store().getInt("Avatar_Name_NO"), 2);
    // Nothing may stay pending after the seeding, or a process that ended now could lose part of
    // it.
    EXPECT_EQ(game.store().pendingWrites(), 0u);

    // The player moves on; the next start keeps all of it.
    game.store().setInt("Avatar_Name_NO", 13);
    game.store().setInt("Other_Item_unlock_4_3", 1);
    game.store().flush();
    // Closes the engine and its store before the same file is opened again. The screen pointer
    // from SetUp is dead from here on, and game.store() now gives the new engine's store.
    game.stop();
    game.start();
    // Well past the half second at which a first run seeds, so a repeated seeding would have
    // replaced the 13 by 2.
    game.advance(1.0);
    EXPECT_EQ(game.store().getInt("Avatar_Name_NO"), 13);
    EXPECT_EQ(game.store().getInt("Other_Item_unlock_4_3"), 1);
}

}  // namespace
