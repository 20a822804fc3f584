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

class VersusTest : public MenuTest {
protected:
    Avtar_VS_Screen* Show(bool guidedGameDone) {
        Start(Avtar_VS_Screen::createScene, [&](eng::KeyValueStore& store) {
            store.setBool(key::First_Time_Hint, guidedGameDone);
            store.setInt(key::Avatar_Name_NO, 17);
            Avtar_Change = 4;
        });
        return Layer<Avtar_VS_Screen>();
    }
};

TEST_F(VersusTest, ShowsTheSavedOpponentAndHandsOverAtFiveSeconds) {
    auto* screen = Show(true);
    EXPECT_EQ(Direction, 1);
    EXPECT_EQ(Name_Show_No, 17);
    EXPECT_EQ(screen->Opponent_Name->getString(), "Jasmine");
    EXPECT_EQ(screen->Opponent_Picture->getTextureFile(), "CS_AVATAR_4.png");

    h.advance(4.9);
    EXPECT_EQ(h.runningSceneName(), "Avtar_VS_Screen");
    h.advance(0.2);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
}

TEST_F(VersusTest, TheEntranceAtOneSecondAndTheBurstBetweenThePictures) {
    auto* screen = Show(true);
    ASSERT_NE(AS_STN, nullptr);
    EXPECT_EQ(AS_STN->getLocalZOrder(), 3);
    h.advance(0.9);
    EXPECT_FALSE(AS_STN->Setting_Button->isVisible());
    EXPECT_FALSE(screen->Player_Picture->isVisible());
    EXPECT_EQ(screen->Player_Picture->getPosition(), eng::Vec2(-100, 495));
    EXPECT_EQ(EffectCount("Avtra_VS_SFX.mp3"), 0u);

    h.advance(0.2);  // 1.1 s
    EXPECT_TRUE(AS_STN->Setting_Button->isVisible());
    EXPECT_TRUE(screen->Player_Picture->isVisible());
    EXPECT_TRUE(screen->Opponent_Picture->isVisible());
    EXPECT_EQ(EffectCount("Avtra_VS_SFX.mp3"), 1u);
    EXPECT_FALSE(screen->Burst->isVisible());

    for (auto* emitter : {screen->Smoke_Particle, screen->Star_Particle}) {
        emitter->setDuration(-1.f);  // lasting, so that the restart shows
        EXPECT_FALSE(emitter->isActive());
    }
    h.advance(0.6);  // 1.7 s: the burst has started
    EXPECT_TRUE(screen->Burst->isVisible());
    EXPECT_TRUE(screen->Letter_S->isVisible());
    EXPECT_TRUE(screen->Letter_V->isVisible());
    EXPECT_EQ(EffectCount("swoosh.mp3"), 1u);
    EXPECT_TRUE(screen->Smoke_Particle->isActive());
    EXPECT_TRUE(screen->Star_Particle->isActive());

    h.advance(0.8);  // 2.5 s: everything settled
    const struct {
        eng::Node* node;
        eng::Vec2 at;
    } settled[] = {{screen->Left_Backdrop, {320, 568}},  {screen->Right_Backdrop, {320, 568}},
                   {screen->Player_Picture, {121, 874}}, {screen->Opponent_Picture, {500, 213}},
                   {screen->Letter_S, {361, 498}},       {screen->Letter_V, {256, 598}}};
    for (const auto& s : settled) {
        EXPECT_NEAR(s.node->getPositionX(), s.at.x, 1e-3);
        EXPECT_NEAR(s.node->getPositionY(), s.at.y, 1e-3);
    }
    for (auto* node : {screen->Player_Picture, screen->Opponent_Picture, screen->Letter_S, screen->Letter_V,
                       screen->Burst}) {
        EXPECT_FLOAT_EQ(node->getScaleX(), 0.6f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 0.6f);
    }
}

TEST_F(VersusTest, TheGuidedGameKeepsItsBoxAd) {
    // The overlay's own set-up makes the same calls as hiding the box, so compare the counts.
    Show(false);
    const size_t guided = JavaCount("rectangleBannerHide");
    h.store().setBool(key::First_Time_Hint, true);
    eng::hostJavaGate().clearCalls();
    h.runScene(Avtar_VS_Screen::createScene());
    EXPECT_EQ(JavaCount("rectangleBannerHide"), guided + 1);
}

TEST_F(VersusTest, ShowsTheNameAndPictureTheModeSelectionEndedOn) {
    Start(Categories_Selection::createScene,
          [](eng::KeyValueStore& store) { store.setInt(key::Avatar_Name_NO, 9); });
    auto* selection = Layer<Categories_Selection>();
    h.advance(12.0);
    ASSERT_TRUE(selection->Start_Button->isVisible());
    const std::string name = selection->Opponent_Name->getString();
    const std::string picture = selection->Opponent_Picture->getTextureFile();
    EXPECT_EQ(name, Roster_Name(20));
    h.tap(Harness::worldCentre(selection->Start_Button));
    ASSERT_TRUE(RunUntilScene("Avtar_VS_Screen", 2.0));

    auto* versus = Layer<Avtar_VS_Screen>();
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(versus->Opponent_Name->getString(), name);
    EXPECT_EQ(versus->Opponent_Picture->getTextureFile(), picture);
    EXPECT_TRUE(RunUntilScene("Makeup_Dressup_View", 5.1));
}

TEST_F(MenuTest, PlaySceneCarriesItsOverlayAndTheLevelBackdrop) {
    Start(Makeup_Dressup_View::createScene, [](eng::KeyValueStore&) {
        Level_Categories = 3;
        Direction = 0;
        Selected_Level = -1;
    });
    auto* play = Layer<Makeup_Dressup_View>();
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
