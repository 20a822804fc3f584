// Placeholders of the simulated ads: where they are drawn, and how full-screen ads take the
// touches and close (a tap once the countdown has run, the back key; a rewarded ad by itself).
#include "bridge/host/AdOverlay.h"

#include <gtest/gtest.h>

#include "bridge/AppJavaClasses.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "harness/desktop/GlTestContext.h"

using namespace eng;
using namespace desktop_test;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class AdOverlayTest : public ::testing::Test {
protected:
    // Half the 640 x 1136 design size on both axes, so one frame pixel covers two design units.
    static constexpr int kW = 320, kH = 568;
    // Built from the bottom up: the renderer needs a live GL context, the engine is given the
    // renderer's pointer, and the overlay is given the engine's text and the renderer.
    void SetUp() override {
        ctx_ = std::make_unique<GlContext>(kW, kH);
        ASSERT_TRUE(ctx_->ok());
        gl_ = std::make_unique<GlRenderer>();
        gl_->setDesignSize({640, 1136});
        gl_->setFrameSize(kW, kH);
        EngineConfig config;
        config.renderer = gl_.get();
        engine_ = std::make_unique<Engine>(config);
        engine_->director.setFrameSize({kW, kH});
        engine_->director.setDesignResolutionSize(640, 1136);
        java_.configure({});
        overlay_ = std::make_unique<AdOverlay>(java_, engine_->text, *gl_, kFont);
    }
    // The reverse of SetUp, so that nothing is destroyed while something built on it is still
    // there.
    void TearDown() override {
        overlay_.reset();
        engine_.reset();
        gl_.reset();
        ctx_.reset();
    }
    // Calls the ad class through the gate as the game would; the default signature is for methods
    // without arguments.
    void call(const char* method, const char* sig = "()V") {
        gate_.callVoid({appjava::kAdFacade, method, sig});
    }
    // Draws a black frame with the placeholders over it at game time `t`.
    void draw(double t) {
        // Starts from an empty frame, so a placeholder drawn at an earlier time cannot be taken
        // for a current one.
        gl_->renderFrame(DrawList{});
        overlay_->draw(t, {640, 1136});
        int w = 0, h = 0;
        // A failed ASSERT here leaves draw but not the test that called it.
        ASSERT_TRUE(gl_->readFrame(frame_, w, h));
    }
    // Takes design units with y upwards and reads a pixel with y downwards: (600, 1120) becomes x
    // = 300, y = (1136 - 1120) / 2 = 8.
    bool drawnAt(float x, float y) const {
        const Rgba c =
            pixel(frame_, kW, static_cast<int>(x * kW / 640), static_cast<int>((1136 - y) * kH / 1136));
        // The channels are added up, so a pixel that is almost black still counts as background.
        return c.r + c.g + c.b > 30;
    }
    // Sends a touch down and up in the middle of the screen and tells whether the overlay kept it
    // from the game.
    bool tap(int id = 1) {
        InputEvent began{InputEvent::Kind::TouchBegan, id, {320, 568}, KeyCode::None};
        InputEvent ended{InputEvent::Kind::TouchEnded, id, {320, 568}, KeyCode::None};
        const bool a = overlay_->consume(began);
        const bool b = overlay_->consume(ended);
        EXPECT_EQ(a, b) << "a touch is taken whole or not at all";
        return a;
    }

    std::unique_ptr<GlContext> ctx_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<Engine> engine_;
    HostJavaGate gate_;
    // Must be declared after gate_, which it is built from.
    HostJava java_{gate_};
    std::unique_ptr<AdOverlay> overlay_;
    std::vector<uint8_t> frame_;
};

TEST_F(AdOverlayTest, BannersAndTheIconAreDrawnWhereTheSdkWouldShowThem) {
    draw(0);
    EXPECT_FALSE(drawnAt(320, 1130)) << "nothing before any ad is asked for";
    call("bannerAdTop");  // 50 units high by default
    gate_.callVoid({appjava::kAdFacade, "showRectangleBanner", "(I)V"}, 1);
    // The icon's box in frame pixels: left 16, top 16, 40 × 40 → design x 32..112, y 1056..1136.
    java_.setIconLoaded(true);
    gate_.callVoid({appjava::kAdFacade, "showIconAd", "(IIII)V"}, 16, 16, 40, 40);
    draw(0.1);
    EXPECT_TRUE(drawnAt(600, 1120)) << "top banner strip";
    // The strip reaches from 1136 down to 1136 - 50 = 1086, so 1090 is inside it and 1080 is
    // below.
    EXPECT_TRUE(drawnAt(600, 1090));
    EXPECT_FALSE(drawnAt(600, 1080)) << "the strip is as high as reported";
    EXPECT_TRUE(drawnAt(320, 950)) << "box banner, near the top in the banner's place";
    EXPECT_FALSE(drawnAt(320, 100)) << "the bottom is the game's";
    // At y 1070 the point is below the strip's edge at 1086, so what is seen there is the icon.
    EXPECT_TRUE(drawnAt(60, 1070)) << "icon";
    EXPECT_FALSE(drawnAt(320, 700)) << "the game shows between them";
    EXPECT_FALSE(overlay_->coversScreen());
    EXPECT_FALSE(tap()) << "touches go to the game";
    call("hideBanner");
    call("rectangleBannerHide");
    draw(0.2);
    EXPECT_FALSE(drawnAt(600, 1120));
    EXPECT_FALSE(drawnAt(320, 950));
}

// Both kinds of full-screen ad go through the same steps: taps are taken from the game throughout,
// but only one made after the countdown closes the ad.
TEST_F(AdOverlayTest, AFullScreenAdTakesTouchesAndClosesOnATapAfterTheCountdown) {
    for (const char* method : {"interstitialAd", "ShowAlertAD"}) {
        SCOPED_TRACE(method);
        call(method);
        // The countdown runs from the first draw after the call. A touch carries no time, so each
        // tap below is judged by the time of the latest draw.
        draw(10.0);
        EXPECT_TRUE(overlay_->coversScreen());
        EXPECT_TRUE(drawnAt(20, 20));
        EXPECT_TRUE(drawnAt(620, 1110));
        EXPECT_TRUE(tap()) << "the game does not get it";
        draw(10.0 + AdOverlay::kCloseAfter - 0.5);
        EXPECT_TRUE(tap());
        EXPECT_TRUE(overlay_->coversScreen()) << "too early to close";
        draw(10.0 + AdOverlay::kCloseAfter + 0.1);
        // The tap that closes the ad is taken too, so it does not also press something in the
        // game.
        EXPECT_TRUE(tap());
        EXPECT_FALSE(overlay_->coversScreen());
        const HostAdState s = java_.state();
        EXPECT_FALSE(s.interstitialShowing || s.overlayShowing);
        draw(20.0);
        EXPECT_FALSE(drawnAt(320, 700));
    }
}

// A key pressed too early is swallowed without closing the ad. The second draw is exactly
// kCloseAfter after the first, so the limit itself is already late enough.
TEST_F(AdOverlayTest, TheBackKeyClosesAFullScreenAdOnceItMay) {
    call("interstitialAd");
    draw(1.0);
    InputEvent back{InputEvent::Kind::KeyReleased, 0, {}, KeyCode::Back};
    EXPECT_TRUE(overlay_->consume(back));
    EXPECT_TRUE(overlay_->coversScreen());
    draw(1.0 + AdOverlay::kCloseAfter);
    EXPECT_TRUE(overlay_->consume(back));
    EXPECT_FALSE(overlay_->coversScreen());
}

// Who gets a touch is settled when it begins. If the ad took the end of this one, the game would
// be left with a finger that never lifts.
TEST_F(AdOverlayTest, ATouchBegunBeforeTheAdStillEndsInTheGame) {
    InputEvent began{InputEvent::Kind::TouchBegan, 7, {320, 568}, KeyCode::None};
    EXPECT_FALSE(overlay_->consume(began));
    call("interstitialAd");
    draw(1.0);
    InputEvent ended{InputEvent::Kind::TouchEnded, 7, {320, 568}, KeyCode::None};
    EXPECT_FALSE(overlay_->consume(ended));
}

TEST_F(AdOverlayTest, ARewardedVideoCountsDownAndIsNotClosedBeforeItPays) {
    java_.setRewarded(HostJavaOptions::Rewarded::Pay, 5.f);
    call("RewardVideoAD");
    draw(0.0);
    EXPECT_TRUE(overlay_->coversScreen());
    // The reward runs on the gate's clock and the picture on the time given to draw, so the test
    // moves both to 4 s.
    gate_.tick(4.f);
    draw(4.0);
    EXPECT_TRUE(tap());
    EXPECT_TRUE(overlay_->coversScreen()) << "the reward is still due";
    // Brings the gate to 5.5 s, past the 5 s delay; the ad then closes without a tap.
    gate_.tick(1.5f);
    ASSERT_TRUE(gate_.waitForAnswers());
    draw(5.5);
    EXPECT_FALSE(overlay_->coversScreen());
    EXPECT_EQ(java_.state().rewardedPaid, 1);
}

// With no reward on its way the ad would block the game for good, so an ordinary tap after the
// countdown closes it, and nothing is paid.
TEST_F(AdOverlayTest, ARewardedVideoThatNeverAnswersCanBeClosed) {
    java_.setRewarded(HostJavaOptions::Rewarded::Never, 0.f);
    call("RewardVideoAD");
    draw(0.0);
    draw(AdOverlay::kCloseAfter + 0.1);
    EXPECT_TRUE(tap());
    EXPECT_FALSE(overlay_->coversScreen());
    EXPECT_EQ(java_.state().rewardedPaid, 0);
}

TEST_F(AdOverlayTest, UnplayedRunsCloseFullScreenAdsByThemselvesButNotRewardedOnes) {
    overlay_->setAutoClose(true);
    call("ShowAlertAD");
    draw(1.0);
    EXPECT_TRUE(overlay_->coversScreen());
    // No input is sent; with auto-close on, drawing at the limit is enough.
    draw(1.0 + AdOverlay::kCloseAfter);
    EXPECT_FALSE(overlay_->coversScreen());
    EXPECT_FALSE(java_.state().overlayShowing);
    EXPECT_FALSE(drawnAt(320, 700));

    // The gate is not ticked after this, so the reward stays due and auto-close must leave the ad
    // alone however late the frames are.
    java_.setRewarded(HostJavaOptions::Rewarded::Pay, 10.f);
    call("RewardVideoAD");
    draw(10.0);
    draw(10.0 + AdOverlay::kCloseAfter + 1.0);
    EXPECT_TRUE(overlay_->coversScreen()) << "the reward is still coming";
    EXPECT_TRUE(java_.state().rewardedShowing);
}

TEST_F(AdOverlayTest, MoreAppsShowsANoticeForAWhile) {
    draw(0.0);
    call("moreApps");
    draw(1.0);
    EXPECT_TRUE(drawnAt(320, 568));
    // The notice goes by drawn time alone, without a tap.
    draw(1.0 + AdOverlay::kNoticeFor + 0.1);
    EXPECT_FALSE(drawnAt(320, 568));
}

}  // namespace
