// The ad break pushed over the play scene: its 2.5 s life, the bar, the interstitial request and
// the more-games button.
#include "scenes/Loading_Screen_AD.h"

#include <gtest/gtest.h>

#include "harness/game/MenuTest.h"
#include "play/Makeup_Dressup_View.h"

namespace {

using eng::test::Harness;
using Kind = eng::RecordingAudioPlayer::Call::Kind;

// Runs the play scene, then pushes the ad break over it as the result does.
template <class Fixture>
Loading_Screen_AD* Push_Ad_Break(Fixture& f, eng::Ref<eng::Scene>& keep) {
    f.Start(Makeup_Dressup_View::createScene);
    f.h.advance(0.5);
    f.h.engine().audio.clearCalls();
    eng::hostJavaGate().clearCalls();
    keep = Loading_Screen_AD::createScene();
    f.h.director().pushScene(keep);
    f.h.frames(1);
    for (const auto& child : keep->getChildren())
        if (auto* layer = dynamic_cast<Loading_Screen_AD*>(child.get())) return layer;
    return nullptr;
}

class AdBreakTest : public MenuTest {
public:
    using MenuTest::h;
    using MenuTest::Start;
};

TEST_F(AdBreakTest, PopsItselfAtTwoAndAHalfSecondsWithTheBarFullAndOneInterstitial) {
    eng::Ref<eng::Scene> scene;
    auto* adBreak = Push_Ad_Break(*this, scene);
    ASSERT_NE(adBreak, nullptr);
    EXPECT_EQ(h.runningSceneName(), "Loading_Screen_AD");
    EXPECT_EQ(h.director().getSceneStackSize(), 2u);
    EXPECT_EQ(adBreak->Backdrop->getOpacity(), 150);

    bool stoppedEffects = false;
    for (const auto& call : h.audioCalls()) stoppedEffects |= call.kind == Kind::StopAllEffects;
    EXPECT_TRUE(stoppedEffects);
    EXPECT_GE(JavaCount("rectangleBannerHide"), 1u);

    h.advance(2.3);
    EXPECT_EQ(h.runningSceneName(), "Loading_Screen_AD");
    EXPECT_LT(adBreak->Progress_Bar->getPercentage(), 100.f);
    EXPECT_GT(adBreak->Progress_Bar->getPercentage(), 85.f);
    EXPECT_EQ(JavaCount("interstitialAd"), 0u);

    // Frame by frame up to the request: the bar is full when the interstitial is asked for.
    while (JavaCount("interstitialAd") == 0 && h.time() < 5.0) h.frames(1);
    EXPECT_FLOAT_EQ(adBreak->Progress_Bar->getPercentage(), 100.f);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
    EXPECT_EQ(h.director().getSceneStackSize(), 1u);

    h.advance(3.0);
    EXPECT_EQ(JavaCount("interstitialAd"), 1u);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
}

TEST_F(AdBreakTest, TheBarFillsFromTheLeft) {
    eng::Ref<eng::Scene> scene;
    auto* adBreak = Push_Ad_Break(*this, scene);
    ASSERT_NE(adBreak, nullptr);
    EXPECT_EQ(adBreak->Progress_Bar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(adBreak->Progress_Bar->getMidpoint(), eng::Vec2(0, 1));
    EXPECT_EQ(adBreak->Progress_Bar->getBarChangeRate(), eng::Vec2(1, 0));
    EXPECT_EQ(adBreak->Progress_Bar->getParent(), adBreak->Progress_Back);
    h.advance(1.25);
    EXPECT_NEAR(adBreak->Progress_Bar->getPercentage(), 50.f, 2.f);
}

TEST_F(AdBreakTest, MoreGamesOpensOnceAndTheBreakStillEndsOnTime) {
    eng::Ref<eng::Scene> scene;
    auto* adBreak = Push_Ad_Break(*this, scene);
    ASSERT_NE(adBreak, nullptr);
    h.advance(0.5);
    h.tap(Harness::worldCentre(adBreak->More_Button));
    EXPECT_EQ(EffectCount("Button_Scale.mp3"), 1u);
    h.advance(0.35);
    EXPECT_EQ(JavaCount("moreApps"), 1u);
    // Busy for another second: a second tap is ignored.
    h.tap(Harness::worldCentre(adBreak->More_Button));
    EXPECT_EQ(EffectCount("Button_Scale.mp3"), 1u);
    EXPECT_FLOAT_EQ(adBreak->More_Button->getScale(), 1.0f);

    h.advance(1.0);
    EXPECT_EQ(h.runningSceneName(), "Loading_Screen_AD");
    h.advance(0.7);
    EXPECT_EQ(h.runningSceneName(), "Makeup_Dressup_View");
    EXPECT_EQ(JavaCount("moreApps"), 1u);
    EXPECT_EQ(JavaCount("interstitialAd"), 1u);
}

TEST_F(AdBreakTest, TapsOutsideTheButtonOrUnderAPopupDoNothing) {
    eng::Ref<eng::Scene> scene;
    auto* adBreak = Push_Ad_Break(*this, scene);
    ASSERT_NE(adBreak, nullptr);
    h.tap(320, 300);
    PopupOpen = true;
    h.tap(Harness::worldCentre(adBreak->More_Button));
    PopupOpen = false;
    h.advance(0.5);
    EXPECT_EQ(EffectCount("Button_Scale.mp3"), 0u);
    EXPECT_EQ(JavaCount("moreApps"), 0u);
}

class TallAdBreakTest : public TallScreenTest {
public:
    using MenuTest::h;
    using MenuTest::Start;
};

TEST_F(TallAdBreakTest, RootIsScaledOnceAndTheButtonAnswersWhereItIsDrawn) {
    eng::Ref<eng::Scene> scene;
    auto* adBreak = Push_Ad_Break(*this, scene);
    ASSERT_NE(adBreak, nullptr);
    EXPECT_LT(Max_ScaleY, 1.f);
    EXPECT_FLOAT_EQ(adBreak->Root_Layer->getScaleX(), Max_ScaleX);
    EXPECT_FLOAT_EQ(adBreak->Root_Layer->getScaleY(), Max_ScaleY);

    h.tap(Harness::worldCentre(adBreak->More_Button));
    h.advance(0.35);
    EXPECT_EQ(JavaCount("moreApps"), 1u);
}

}  // namespace
