// The overlay in the real game: the back key and the exit popup on the level selection (which
// ends the game) and on the mode selection (which goes back to the level selection).
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "engine/java/HostJavaGate.h"
#include "harness/Harness.h"
#include "overlay/Setting_Panel.h"
#include "scenes/Categories_Selection.h"
#include "scenes/LevelScreen.h"

namespace {

using eng::test::Harness;

class OverlayInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::installHostJavaGate(eng::HostJavaOptions{});
        ASSERT_TRUE(h.launch(app));
    }
    // Opens the exit popup of `overlay` with the back key, lets it settle and taps YES.
    void backThenYes(Setting_Panel* overlay) {
        h.key(eng::KeyCode::Back);
        ASSERT_EQ(overlay->exitOpen, 1);
        ASSERT_TRUE(PopupOpen);
        h.advance(0.6);
        h.tap(Harness::worldCentre(overlay->yesItem));
        ASSERT_FALSE(PopupOpen) << "YES was not taken";
    }
    Harness h;
    AppDelegate app;
};

TEST_F(OverlayInGameTest, BackKeyOnTheLevelSelectionThenYesEndsTheGame) {
    h.runScene(LevelScreen::createScene());
    h.advance(1.5);
    ASSERT_EQ(h.runningSceneName(), "LevelScreen");
    ASSERT_NE(LS_STN, nullptr);
    EXPECT_EQ(Selected_Level, -1);
    EXPECT_FALSE(LS_STN->backButton->isVisible());

    backThenYes(LS_STN);
    h.advance(0.4);
    EXPECT_FALSE(h.director().isEnded());
    h.advance(0.2);
    EXPECT_TRUE(h.director().isEnded());
}

TEST_F(OverlayInGameTest, BackKeyOnTheModeSelectionThenYesReturnsToTheLevelSelection) {
    h.runScene(Categories_Selection::createScene());
    h.advance(0.5);
    ASSERT_EQ(h.runningSceneName(), "Categories_Selection");
    ASSERT_NE(CS_STN, nullptr);
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_TRUE(CS_STN->backButton->isVisible());

    backThenYes(CS_STN);
    h.advance(0.4);
    EXPECT_EQ(h.runningSceneName(), "Categories_Selection");
    h.advance(0.2);
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
    EXPECT_FALSE(h.director().isEnded());
    // The new level selection has set its own value over the overlay's 0.
    EXPECT_EQ(Selected_Level, -1);
    ASSERT_NE(LS_STN, nullptr);
    EXPECT_FALSE(LS_STN->backButton->isVisible());
    EXPECT_EQ(eng::hostJavaGate().state().boxShown, false);
}

}  // namespace
