// The versus intro and the minimal play scene it hands over to.
#include "scenes/Avtar_VS_Screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Roster.h"
#include "harness/game/MenuTest.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"
#include "scenes/Categories_Selection.h"

namespace {

using eng::test::Harness;

// Plays the versus intro against the harness clock and reads the positions, visibility, sounds and
// Java calls it leaves behind. The fixture seeds the store and the global picture number, starts
// the scene and hands back its live layer, whose nodes the tests inspect directly. Time adds up
// within a test, so changing one advance shifts the checkpoints after it. Later tests enter
// through the mode selection, to compare both screens' opponent, or start the play scene that
// follows the intro.
class VersusTest : public MenuTest {
protected:
    // The name index comes from the store but the picture number from a global, so both are set in
    // one callback. With 17 and 4 the opponent is "Jasmine" with CS_AVATAR_4.png, two different
    // numbers that cannot be mistaken for each other.
    Avtar_VS_Screen* show(bool guidedGameDone) {
        start(Avtar_VS_Screen::createScene, [&](eng::KeyValueStore& store) {
            store.setBool(key::First_Time_Hint, guidedGameDone);
            store.setInt(key::Avatar_Name_NO, 17);
            Avtar_Change = 4;
        });
        return layerOf<Avtar_VS_Screen>();
    }
};

TEST_F(VersusTest, ShowsTheSavedOpponentAndHandsOverAtFiveSeconds) {
    auto* screen = show(true);
    // No time has been advanced yet, so these four values must hold from creation.
    EXPECT_EQ(Direction, 1);
    EXPECT_EQ(Name_Show_No, 17);
    EXPECT_EQ(screen->opponentName->getString(), "Jasmine");
    EXPECT_EQ(screen->opponentPicture->getTextureFile(), "CS_AVATAR_4.png");

    // The two advances reach 4.9 s and 5.1 s, one on either side of the handover.
    h.advance(4.9);
    EXPECT_EQ(h.runningSceneName(), "Avtar_VS_Screen");
    h.advance(0.2);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
}

TEST_F(VersusTest, TheEntranceAtOneSecondAndTheBurstBetweenThePictures) {
    auto* screen = show(true);
    ASSERT_NE(AS_STN, nullptr);
    EXPECT_EQ(AS_STN->getLocalZOrder(), 3);
    h.advance(0.9);
    EXPECT_FALSE(AS_STN->settingButton->isVisible());
    EXPECT_FALSE(screen->playerPicture->isVisible());
    EXPECT_EQ(screen->playerPicture->getPosition(), eng::Vec2(-100, 495));
    EXPECT_EQ(effectCount("Avtra_VS_SFX.mp3"), 0u);

    h.advance(0.2);  // 1.1 s
    EXPECT_TRUE(AS_STN->settingButton->isVisible());
    EXPECT_TRUE(screen->playerPicture->isVisible());
    EXPECT_TRUE(screen->opponentPicture->isVisible());
    EXPECT_EQ(effectCount("Avtra_VS_SFX.mp3"), 1u);
    EXPECT_FALSE(screen->burst->isVisible());

    // Both emitters are idle at 1.1 s, so finding them active at 1.7 s can only mean that the
    // burst restarted them.
    for (auto* emitter : {screen->smokeParticle, screen->starParticle}) {
        emitter->setDuration(-1.f);  // lasting, so that the restart shows
        EXPECT_FALSE(emitter->isActive());
    }
    h.advance(0.6);  // 1.7 s: the burst has started
    EXPECT_TRUE(screen->burst->isVisible());
    EXPECT_TRUE(screen->letterS->isVisible());
    EXPECT_TRUE(screen->letterV->isVisible());
    EXPECT_EQ(effectCount("swoosh.mp3"), 1u);
    EXPECT_TRUE(screen->smokeParticle->isActive());
    EXPECT_TRUE(screen->starParticle->isActive());

    h.advance(0.8);  // 2.5 s: everything settled
    const struct {
        eng::Node* node;
        eng::Vec2 at;
    } settled[] = {{screen->leftBackdrop, {320, 568}},  {screen->rightBackdrop, {320, 568}},
                   {screen->playerPicture, {121, 874}}, {screen->opponentPicture, {500, 213}},
                   {screen->letterS, {361, 498}},       {screen->letterV, {256, 598}}};
    // The nodes arrive by timed moves, hence a small tolerance on the coordinates instead of
    // equality.
    for (const auto& s : settled) {
        EXPECT_NEAR(s.node->getPositionX(), s.at.x, 1e-3);
        EXPECT_NEAR(s.node->getPositionY(), s.at.y, 1e-3);
    }
    for (auto* node :
         {screen->playerPicture, screen->opponentPicture, screen->letterS, screen->letterV, screen->burst}) {
        EXPECT_FLOAT_EQ(node->getScaleX(), 0.6f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 0.6f);
    }
}

TEST_F(VersusTest, TheGuidedGameKeepsItsBoxAd) {
    // The overlay's own set-up makes the same calls as hiding the box, so compare the counts.
    show(false);
    const size_t guided = javaCount("rectangleBannerHide");
    h.store().setBool(key::First_Time_Hint, true);
    // Without this the second count would include the guided run: with 1 guided call it would read
    // 3, not the expected 2.
    eng::hostJavaGate().clearCalls();
    h.runScene(Avtar_VS_Screen::createScene());
    EXPECT_EQ(javaCount("rectangleBannerHide"), guided + 1);
}

TEST_F(VersusTest, ShowsTheNameAndPictureTheModeSelectionEndedOn) {
    start(Categories_Selection::createScene,
          [](eng::KeyValueStore& store) { store.setInt(key::Avatar_Name_NO, 9); });
    auto* selection = layerOf<Categories_Selection>();
    h.advance(12.0);
    ASSERT_TRUE(selection->startButton->isVisible());
    // Copied into strings before the tap, because the selection's nodes may go with their scene
    // once the versus screen runs.
    const std::string name = selection->opponentName->getString();
    const std::string picture = selection->opponentPicture->getTextureFile();
    // The saved index 9 plus eleven name steps gives 20, with no wrap on the way.
    EXPECT_EQ(name, rosterName(20));
    h.tap(Harness::worldCentre(selection->startButton));
    ASSERT_TRUE(runUntilScene("Avtar_VS_Screen", 2.0));

    auto* versus = layerOf<Avtar_VS_Screen>();
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(versus->opponentName->getString(), name);
    EXPECT_EQ(versus->opponentPicture->getTextureFile(), picture);
    EXPECT_TRUE(runUntilScene("Makeup_Dressup_View", 5.1));
}

TEST_F(MenuTest, PlaySceneCarriesItsOverlayAndTheLevelBackdrop) {
    start(Makeup_Dressup_View::createScene, [](eng::KeyValueStore&) {
        // Direction and Selected_Level start at values the scene must overwrite, so reading 1 for
        // both shows that it set them. The 3 picks the backdrop MV_BG_3.png.
        Level_Categories = 3;
        Direction = 0;
        Selected_Level = -1;
    });
    auto* play = layerOf<Makeup_Dressup_View>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
    EXPECT_EQ(Direction, 1);
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_EQ(play->Background->getTextureFile(), "MV_BG_3.png");
    ASSERT_NE(MDV_STN, nullptr);
    EXPECT_EQ(MDV_STN->getParent(), play);
    EXPECT_EQ(MDV_STN->getLocalZOrder(), 12);
}

}  // namespace
