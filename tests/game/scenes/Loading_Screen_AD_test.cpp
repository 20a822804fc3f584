// The ad break pushed over the play scene: its 2.5 s life, the bar, the interstitial request and
// the more-games button.
#include "scenes/Loading_Screen_AD.h"

#include <gtest/gtest.h>

#include "harness/game/MenuTest.h"
#include "play/Makeup_Dressup_View.h"

namespace {

using eng::test::Harness;
using Kind = eng::RecordingAudioPlayer::Call::Kind;

// Runs the play scene, then pushes the ad break over it as the result does (long after the play
// scene's opening input lock of 1.5 s has ended); every test starts there.
template <class Base>
class AdBreakOver : public Base {
protected:
    void SetUp() override {
        this->start(Makeup_Dressup_View::createScene);
        this->h.advance(2.0);
        this->h.engine().audio.clearCalls();
        eng::hostJavaGate().clearCalls();
        scene = Loading_Screen_AD::createScene();
        this->h.director().pushScene(scene);
        this->h.frames(1);
        for (const auto& child : scene->getChildren())
            if (auto* layer = dynamic_cast<Loading_Screen_AD*>(child.get())) adBreak = layer;
        ASSERT_NE(adBreak, nullptr);
    }
    eng::Ref<eng::Scene> scene;
    Loading_Screen_AD* adBreak = nullptr;
};

class AdBreakTest : public AdBreakOver<MenuTest> {};

TEST_F(AdBreakTest, PopsItselfAtTwoAndAHalfSecondsWithTheBarFullAndOneInterstitial) {
    EXPECT_EQ(h.runningSceneName(), "Loading_Screen_AD");
    EXPECT_EQ(h.director().getSceneStackSize(), 2u);
    EXPECT_EQ(adBreak->backdrop->getOpacity(), 150);

    bool stoppedEffects = false;
    for (const auto& call : h.audioCalls()) stoppedEffects |= call.kind == Kind::StopAllEffects;
    EXPECT_TRUE(stoppedEffects);
    EXPECT_GE(javaCount("rectangleBannerHide"), 1u);

    h.advance(2.3);
    EXPECT_EQ(h.runningSceneName(), "Loading_Screen_AD");
    EXPECT_LT(adBreak->progressBar->getPercentage(), 100.f);
    EXPECT_GT(adBreak->progressBar->getPercentage(), 85.f);
    EXPECT_EQ(javaCount("interstitialAd"), 0u);

    // Frame by frame up to the request: the bar is full when the interstitial is asked for.
    while (javaCount("interstitialAd") == 0 && h.time() < 5.0) h.frames(1);
    EXPECT_FLOAT_EQ(adBreak->progressBar->getPercentage(), 100.f);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
    EXPECT_EQ(h.director().getSceneStackSize(), 1u);

    h.advance(3.0);
    EXPECT_EQ(javaCount("interstitialAd"), 1u);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
}

TEST_F(AdBreakTest, TheBarFillsFromTheLeft) {
    EXPECT_EQ(adBreak->progressBar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(adBreak->progressBar->getMidpoint(), eng::Vec2(0, 1));
    EXPECT_EQ(adBreak->progressBar->getBarChangeRate(), eng::Vec2(1, 0));
    EXPECT_EQ(adBreak->progressBar->getParent(), adBreak->progressBack);
    h.advance(1.25);
    EXPECT_NEAR(adBreak->progressBar->getPercentage(), 50.f, 2.f);
}

TEST_F(AdBreakTest, MoreGamesOpensOnceAndTheBreakStillEndsOnTime) {
    h.advance(0.5);
    h.tap(Harness::worldCentre(adBreak->moreButton));
    EXPECT_EQ(effectCount("Button_Scale.mp3"), 1u);
    h.advance(0.35);
    EXPECT_EQ(javaCount("moreApps"), 1u);
    // Busy for another second: a second tap is ignored.
    h.tap(Harness::worldCentre(adBreak->moreButton));
    EXPECT_EQ(effectCount("Button_Scale.mp3"), 1u);
    EXPECT_FLOAT_EQ(adBreak->moreButton->getScale(), 1.0f);

    h.advance(1.0);
    EXPECT_EQ(h.runningSceneName(), "Loading_Screen_AD");
    h.advance(0.7);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
    EXPECT_EQ(javaCount("moreApps"), 1u);
    EXPECT_EQ(javaCount("interstitialAd"), 1u);
}

TEST_F(AdBreakTest, TapsOutsideTheButtonOrUnderAPopupDoNothing) {
    h.tap(320, 300);
    PopupOpen = true;
    h.tap(Harness::worldCentre(adBreak->moreButton));
    PopupOpen = false;
    h.advance(0.5);
    EXPECT_EQ(effectCount("Button_Scale.mp3"), 0u);
    EXPECT_EQ(javaCount("moreApps"), 0u);
}

class TallAdBreakTest : public AdBreakOver<TallScreenTest> {};

TEST_F(TallAdBreakTest, RootIsScaledOnceAndTheButtonAnswersWhereItIsDrawn) {
    EXPECT_LT(Max_ScaleY, 1.f);
    EXPECT_FLOAT_EQ(adBreak->rootLayer->getScaleX(), Max_ScaleX);
    EXPECT_FLOAT_EQ(adBreak->rootLayer->getScaleY(), Max_ScaleY);

    h.tap(Harness::worldCentre(adBreak->moreButton));
    h.advance(0.35);
    EXPECT_EQ(javaCount("moreApps"), 1u);
}

}  // namespace
