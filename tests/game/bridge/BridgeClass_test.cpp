// The native bridge: what each placement calls, the connectivity check, and the per-frame banner
// squeeze of scaleMyView with its edge cases.
#include "bridge/BridgeClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "app/Globals.h"
#include "harness/Harness.h"
#include "harness/game/BridgeTestSupport.h"
#include "harness/game/MenuTest.h"
#include "harness/game/ScriptedGate.h"
#include "overlay/Setting_Panel.h"
#include "scenes/LevelScreen.h"

using bridge_test::connectivityLines;
using bridge_test::HostGateScope;
using bridge_test::ScriptedGate;
using lines = std::vector<std::string>;

namespace {

// A tall screen's fit numbers, so the fallback and the two offsets are told apart.
class BridgeFrame : public ::testing::Test {
protected:
    // resetGlobals comes first because it would wipe the numbers set after it. Device_Height
    // starts at 71 and Max_Gap_HEIGHT at 5 so that the 142 and 0 expected after scaleMyView can
    // come only from the call having changed them.
    void SetUp() override {
        harness.director().setDesignResolutionSize(640, 1136);
        resetGlobals();
        Max_ScaleY = 0.8f;
        Store_Height = 142.f;
        Store_scale = 71.f;
        Device_Height = 71.f;
        Max_Gap_HEIGHT = 5.f;
        // Tests compare the whole captured log, so lines written while the harness was built must
        // not be counted.
        eng::clearCapturedLog();
    }
    // These globals outlive the fixture; without the reset the next test would start with a fit
    // scale of 0.8 and these offsets.
    void TearDown() override { resetGlobals(); }

    eng::test::Harness harness;
};

}  // namespace

// Runs each placement against a fresh simulated host and compares the Java method names it called,
// in order. The order matters: the box is hidden before the network is asked about, so being
// offline stops the banner but not the hiding.
TEST_F(BridgeFrame, EachPlacementMakesItsCallsInOrder) {
    struct Case {
        const char* name;
        // A std::function lets plain static methods and lambdas that bind arguments share one
        // table.
        std::function<void()> op;
        bool online;
        // Expected Java method names, first call first.
        lines methods;
    };
    // Hiding the icon also goes out as showIconAd, which is why that name ends the Show_Box_Ad row
    // and is the whole Hide_Icon_Ad row. Show_Icon_Ad asks for bannerHeight first because its y
    // depends on the answer.
    const Case cases[] = {
        {"Show_Top_Banner_Ad online",
         &BridgeClass::Show_Top_Banner_Ad,
         true,
         {"rectangleBannerHide", "isConnectedToInternet", "bannerAdTop"}},
        {"Show_Top_Banner_Ad offline",
         &BridgeClass::Show_Top_Banner_Ad,
         false,
         {"rectangleBannerHide", "isConnectedToInternet"}},
        {"Hide_Box_Ad online",
         &BridgeClass::Hide_Box_Ad,
         true,
         {"rectangleBannerHide", "isConnectedToInternet", "bannerAdTop"}},
        {"Hide_Box_Ad offline",
         &BridgeClass::Hide_Box_Ad,
         false,
         {"rectangleBannerHide", "isConnectedToInternet"}},
        {"Show_Box_Ad", &BridgeClass::Show_Box_Ad, true, {"showRectangleBanner", "hideBanner", "showIconAd"}},
        {"Hide_Banner_Ad", &BridgeClass::Hide_Banner_Ad, true, {"hideBanner"}},
        {"Show_Icon_Ad",
         [] { BridgeClass::Show_Icon_Ad(560, 1040, 80, 80); },
         true,
         {"bannerHeight", "showIconAd"}},
        {"Hide_Icon_Ad", &BridgeClass::Hide_Icon_Ad, true, {"showIconAd"}},
        {"Show_Admob_FullAd", &BridgeClass::Show_Admob_FullAd, true, {"interstitialAd"}},
        {"Show_Overlay_Ad", &BridgeClass::Show_Overlay_Ad, true, {"ShowAlertAD"}},
        {"Show_Reward_Ad", &BridgeClass::Show_Reward_Ad, true, {"RewardVideoAD"}},
        {"MoreGame", &BridgeClass::MoreGame, true, {"moreApps"}},
        {"Screen_Name", [] { BridgeClass::Screen_Name("LevelScreen"); }, true, {"Screen_View_Name"}},
    };
    for (const Case& c : cases) {
        // A new scope for each row keeps the calls and the banner of one row out of the next.
        // Rewarded::Never means the Show_Reward_Ad row leaves no answer on its way.
        HostGateScope host({.offline = !c.online, .rewarded = HostJavaOptions::Rewarded::Never});
        c.op();
        EXPECT_EQ(host.methods(), c.methods) << c.name;
    }
}

// Puts a banner and an icon up first, so that the state at the end shows they were really taken
// away and were not just missing from the start.
TEST_F(BridgeFrame, ShowBoxAdShowsTheBoxAndTakesBannerAndIconAway) {
    HostGateScope host;
    BridgeClass::Show_Top_Banner_Ad();
    Pelorin::showIconAd(560, 1040, 80, 80);
    // Drops the set-up calls, leaving the three that Show_Box_Ad makes itself.
    host.gate.clearCalls();
    BridgeClass::Show_Box_Ad();
    std::vector<eng::JavaCall> calls = host.gate.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, "1");
    // This is how an icon is hidden: a box of no size. Java counts y from the top, so scene y 0
    // becomes 1136 - 0 = 1136.
    EXPECT_EQ(calls[2].args, "0, 1136, 0, 0");
    HostAdState s = host.java.state();
    EXPECT_TRUE(s.boxShown);
    EXPECT_FALSE(s.bannerUp);
    EXPECT_FALSE(s.iconShown);
}

// Covers the three outcomes of the check: connected, not connected, and a Java method that cannot
// be resolved. The last returns false like the second, but without a log line, so the log tells
// the two apart.
TEST_F(BridgeFrame, ConnectivityCheckLogsItsAnswerUnlessItCannotBeAsked) {
    {
        // The block ends the first scope before the second host is set up below.
        HostGateScope host;
        EXPECT_TRUE(BridgeClass::isConnected());
        host.java.setOnline(false);
        EXPECT_FALSE(BridgeClass::isConnected());
        EXPECT_EQ(connectivityLines(), (lines{"is connected: 1", "is connected: 0"}));
    }
    eng::clearCapturedLog();
    HostGateScope host;
    // Makes the gate treat this one class and method as missing; other Java methods still resolve.
    host.gate.setResolvable("com/rougeline/app/Connectivity", "isConnectedToInternet", false);
    EXPECT_FALSE(BridgeClass::isConnected());
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

// The box is shown through Pelorin directly, so no banner or icon call of Show_Box_Ad takes part.
// Offline, the call stops after the connectivity answer and does not go on to bannerAdTop.
TEST_F(BridgeFrame, HideBoxAdOfflineOnlyHidesTheBox) {
    HostGateScope host({.offline = true});
    Pelorin::showRectangleBanner(1);
    host.gate.clearCalls();
    BridgeClass::Hide_Box_Ad();
    EXPECT_EQ(host.methods(), (lines{"rectangleBannerHide", "isConnectedToInternet"}));
    EXPECT_FALSE(host.java.state().boxShown);
    EXPECT_FALSE(host.java.state().bannerUp);
    EXPECT_EQ(connectivityLines(), (lines{"is connected: 0"}));
}

TEST_F(BridgeFrame, IconMovesDownByTheBannersShareOfItsHeight) {
    // The 50 is what the host reports once a banner is up; until Show_Top_Banner_Ad runs, the
    // reported height is 0.
    HostGateScope host({.bannerHeight = 50});
    // No banner: y passes unchanged.
    BridgeClass::Show_Icon_Ad(560, 1040, 80, 80);
    // Banner of 50: y = 1040 - 50 * 1040 / 1136 = 994.23, taken with the scene to the fit's
    // scale 0.8: 795.38, and the height with it: 64, so top = 568 - (795.38 + 32 - 568).
    BridgeClass::Show_Top_Banner_Ad();
    // The same arguments as before, so the difference between the two boxes comes from the banner
    // alone.
    BridgeClass::Show_Icon_Ad(560, 1040, 80, 80);
    std::vector<eng::JavaCall> icons = host.gate.callsTo("showIconAd");
    ASSERT_EQ(icons.size(), 2u);
    // Scene centre to top-left corner: left = 560 - 40 = 520, top = 1136 - 1040 - 40 = 56.
    EXPECT_EQ(icons[0].args, "520, 56, 80, 80");
    // The top works out at 308.62 and is cut to 308, not rounded up to 309.
    EXPECT_EQ(icons[1].args, "520, 308, 80, 64");
}

// The lower side of the threshold: a banner counts from above 20, so 20 gives the plain fit scale
// and 21, in the next tests, does not.
TEST_F(BridgeFrame, HeightOfTwentyIsNoBanner) {
    ScriptedGate gate;
    eng::setJavaGate(&gate);
    // One scripted answer is enough, as the height is asked for once on this path.
    gate.bannerHeights = {std::string("20")};
    const float scale = BridgeClass::scaleMyView();
    // The gate is a local object, so it is taken out before it goes out of scope; passing null
    // puts the process's host gate back.
    eng::setJavaGate(nullptr);
    EXPECT_FLOAT_EQ(scale, 0.8f);
    EXPECT_FLOAT_EQ(Device_Height, 142.f);
    // The flag stays false although the device is online: it stands for the banner layout being in
    // use, not for the network alone.
    EXPECT_FALSE(IS_NET_ON);
    // The connection is asked about even when the height already rules a banner out, so both calls
    // are made on each frame.
    EXPECT_EQ(gate.calls, (lines{"bannerHeight", "isConnectedToInternet"}));
    EXPECT_EQ(connectivityLines(), (lines{"is connected: 1"}));
}

// The height is asked for twice, once to compare with 20 and once to squeeze by. Different answers
// show which one is used: 40 gives 0.8 * (1 - 40 / 1136) = 0.7718, while 21 would give 0.7852.
TEST_F(BridgeFrame, BannerAboveTwentyOnlineSqueezesByTheSecondAnswer) {
    ScriptedGate gate;
    eng::setJavaGate(&gate);
    gate.bannerHeights = {std::string("21"), std::string("40")};
    const float scale = BridgeClass::scaleMyView();
    eng::setJavaGate(nullptr);
    // The display fit squeezed by the banner's share, at the fit's offset.
    EXPECT_FLOAT_EQ(scale, 0.8f * (1.f - 40.f / 1136.f));
    EXPECT_FLOAT_EQ(Device_Height, 142.f);
    EXPECT_FLOAT_EQ(Max_Gap_HEIGHT, 0.f);
    EXPECT_TRUE(IS_NET_ON);
    // The second bannerHeight follows the connectivity answer, so it is asked for only on the path
    // that squeezes the scene.
    EXPECT_EQ(gate.calls, (lines{"bannerHeight", "isConnectedToInternet", "bannerHeight"}));
    EXPECT_EQ(connectivityLines(), (lines{"is connected: 1"}));
}

// A banner is reported but the network is gone, and the banner layout was not in use before. With
// nothing to leave, neither the box nor the banner gets a hide call.
TEST_F(BridgeFrame, BannerAboveTwentyOfflineWithoutTheLayoutHidesNothing) {
    ScriptedGate gate;
    gate.online = false;
    gate.bannerHeights = {std::string("21")};
    eng::setJavaGate(&gate);
    const float scale = BridgeClass::scaleMyView();
    eng::setJavaGate(nullptr);
    EXPECT_FLOAT_EQ(scale, 0.8f);
    EXPECT_FLOAT_EQ(Device_Height, 142.f);
    EXPECT_FALSE(IS_NET_ON);
    // A height above 20 with no network leads to a second connectivity check, which is why the log
    // below has two lines.
    EXPECT_EQ(gate.calls, (lines{"bannerHeight", "isConnectedToInternet", "isConnectedToInternet"}));
    EXPECT_EQ(connectivityLines(), (lines{"is connected: 0", "is connected: 0"}));
}

// Follows the change from the banner layout to the offline one: the first offline frame hides both
// ads and clears IS_NET_ON, and the frames after it make just the two plain calls.
TEST_F(BridgeFrame, GoingOfflineLeavesTheBannerLayoutOnce) {
    HostGateScope host({.bannerHeight = 50});
    BridgeClass::Show_Top_Banner_Ad();
    // Puts the box up as well, so that the offline frame has both ads to take away.
    Pelorin::showRectangleBanner(1);
    // 0.8 * (1 - 50 / 1136) = 0.7648.
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.8f * (1.f - 50.f / 1136.f));
    EXPECT_TRUE(IS_NET_ON);
    EXPECT_FLOAT_EQ(Device_Height, 142.f);

    host.java.setOnline(false);
    host.gate.clearCalls();
    eng::clearCapturedLog();
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.8f);
    // The first three calls are those of any offline frame with a banner. The next two are the
    // pair Hide_Box_Ad makes offline, with its own connectivity check, and hideBanner comes last.
    EXPECT_EQ(host.methods(), (lines{"bannerHeight", "isConnectedToInternet", "isConnectedToInternet",
                                     "rectangleBannerHide", "isConnectedToInternet", "hideBanner"}));
    EXPECT_EQ(connectivityLines(), (lines{"is connected: 0", "is connected: 0", "is connected: 0"}));
    EXPECT_FALSE(IS_NET_ON);
    EXPECT_FLOAT_EQ(Device_Height, 142.f);
    EXPECT_FALSE(host.java.state().boxShown);
    EXPECT_FALSE(host.java.state().bannerUp);

    // Later offline frames hide nothing.
    for (int frame = 0; frame < 3; ++frame) {
        host.gate.clearCalls();
        eng::clearCapturedLog();
        EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.8f);
        // The hidden banner now reports 0, which is not above 20, so the second connectivity check
        // is not reached either.
        EXPECT_EQ(host.methods(), (lines{"bannerHeight", "isConnectedToInternet"}));
        EXPECT_EQ(connectivityLines(), (lines{"is connected: 0"}));
    }
}

// Losing the Java method in mid-run has the same effect on the layout as losing the network: the
// banner goes and the scale returns to 0.8.
TEST_F(BridgeFrame, WithoutAConnectivityClassTheDeviceCountsAsOffline) {
    HostGateScope host({.bannerHeight = 50});
    BridgeClass::Show_Top_Banner_Ad();
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.8f * (1.f - 50.f / 1136.f));
    host.gate.setResolvable("com/rougeline/app/Connectivity", "isConnectedToInternet", false);
    eng::clearCapturedLog();
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.8f);
    EXPECT_FALSE(IS_NET_ON);
    EXPECT_FALSE(host.java.state().bannerUp);
    // Each check made on the way out failed to reach Java, and a check without an answer writes no
    // line.
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

// No banner has been asked for, so the host reports height 0. Repeating the frame shows that the
// scale does not build up from one call to the next.
TEST_F(BridgeFrame, NoBannerKeepsTheFitScaleEveryFrame) {
    HostGateScope host;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.8f);
        EXPECT_FLOAT_EQ(Device_Height, 142.f);
    }
    // Two calls for each of the three frames.
    EXPECT_EQ(host.methods(), (lines{"bannerHeight", "isConnectedToInternet", "bannerHeight",
                                     "isConnectedToInternet", "bannerHeight", "isConnectedToInternet"}));
}

// The game's own frames drive the simulated SDK: no test code ticks the gate here.
TEST_F(BridgeFrame, ARewardedAdPaysOnGameTimeAsTheFramesRun) {
    // The delay is game time, so the two advances below, 0.9 and then 0.2 s, end just before and
    // just after the 1 s mark.
    HostGateScope host({.rewardedDelay = 1.f});
    bridge_test::RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    BridgeClass::Show_Reward_Ad();
    harness.advance(0.9);
    EXPECT_EQ(listener.earned, 0);
    harness.advance(0.2);
    EXPECT_EQ(listener.earned, 1);
    EXPECT_TRUE(AD_Unlock);
    // The reward arrives on a worker thread, so what a listener writes must be fit to be read from
    // another thread.
    EXPECT_NE(listener.lastThread.load(), std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(host.gate.gameTime(), harness.time());
    // A loop that also ticks the gate does not make its time run faster.
    host.gate.tick(5.f);
    EXPECT_DOUBLE_EQ(host.gate.gameTime(), harness.time());
    // The flag is process-wide and would otherwise still say a reward was earned.
    AD_Unlock = false;
}

// The icon ad is placed in device pixels; the level selection's placeholder is drawn through the
// scene's fit (an x squeeze on wide screens, a y squeeze on tall ones and under the banner). On
// every shape the ad's box must be the placeholder's: same centre (the ad is asked 10 scene units
// higher) and the placeholder's unpulsed size.
namespace {

class IconOnItsPlaceholder : public MenuTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    IconOnItsPlaceholder() : MenuTest(frameOptions()) {}
    // Runs before the base class is built, since its result is the base's constructor argument.
    // That works because it is static and so is GetParam.
    static eng::test::HarnessOptions frameOptions() {
        eng::test::HarnessOptions o;
        o.frame = GetParam();
        return o;
    }
};

TEST_P(IconOnItsPlaceholder, OnEveryShape) {
    start(LevelScreen::createScene);
    h.advance(1.0);  // the level selection asks for the icon 0.5 s in
    PixelBox box;
    // Without a recorded icon call there is no box to compare, so the test stops here.
    ASSERT_TRUE(lastIconAd(box));
    const auto [left, top, width, height] = box;
    ASSERT_GT(width, 0);
    const eng::Size frame = h.director().getFrameSize();
    // Device pixels per design unit, separately for each axis: 1080 x 2400 gives 1.6875 and 2.113.
    const float px = frame.width / 640.f, py = frame.height / 1136.f;

    auto* icon = LS_STN->iconPlaceholder;
    ASSERT_TRUE(icon->isVisible());
    // The scene's first child carries the fit, so its scale is the squeeze that the placeholder is
    // drawn with.
    const eng::Node* layer = h.runningScene()->getChildren().front().get();
    const float sx = layer->getScaleX(), sy = layer->getScaleY();
    // Converting through the parent brings in the scale of each node above the icon, which its own
    // position leaves out.
    const eng::Vec2 centre = icon->getParent()->convertToWorldSpace(icon->getPosition());
    // The placeholder in device pixels (origin top-left), 10 scene units lower than the ad.
    const float wantX = centre.x * px, wantY = (1136.f - centre.y - 10.f * sy) * py;
    const float wantW = 105.f * sx * px, wantH = 105.f * sy * py;
    // The ad's box is in whole pixels, so its corner and its size can each be cut by part of a
    // pixel; hence the 1.5.
    EXPECT_NEAR(left + width * 0.5f, wantX, 1.5f);
    EXPECT_NEAR(top + height * 0.5f, wantY, 1.5f);
    EXPECT_NEAR(width, wantW, 1.5f);
    // The banner's share of the height is left out of the size (at most its 4 %).
    EXPECT_NEAR(height, wantH, 0.05f * wantH + 1.f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IconOnItsPlaceholder,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1080, 2400}, eng::Size{768, 1024}),
                         [](const ::testing::TestParamInfo<eng::Size>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names; the casts keep a decimal point out.
                             return std::to_string(static_cast<int>(p.param.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.height));
                         });

}  // namespace
