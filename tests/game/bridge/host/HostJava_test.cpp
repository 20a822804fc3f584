// The host stand-in for the Java side: the simulated ads, the call log, and rewarded ads that
// answer from a worker thread after their delay of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/AppJavaClasses.h"
#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "bridge/host/AdOverlay.h"
#include "harness/game/BridgeTestSupport.h"
#include "harness/game/MenuTest.h"
#include "overlay/Setting_Panel.h"
#include "scenes/LevelScreen.h"

using bridge_test::HostGateScope;
using bridge_test::RecordingListener;
using Rewarded = HostJavaOptions::Rewarded;

// The reported height is 0 unless a banner is up, and a banner comes up only when it is asked for
// with the network there.
TEST(HostJava, TopBannerReportsItsHeightOnceShownWhileOnline) {
    HostGateScope host({.offline = true, .bannerHeight = 64});
    EXPECT_EQ(Pelorin::getBannerHeight(), 0);
    Pelorin::showBannerAdsTop();  // cannot load offline
    EXPECT_EQ(Pelorin::getBannerHeight(), 0);
    EXPECT_FALSE(host.java.state().bannerUp);

    host.java.setOnline(true);
    Pelorin::showBannerAdsTop();
    EXPECT_EQ(Pelorin::getBannerHeight(), 64);
    // A new height applies to the banner already showing, without asking for it again.
    host.java.setBannerHeight(90);
    EXPECT_EQ(Pelorin::getBannerHeight(), 90);

    // A banner already up stays up when the network goes, until it is hidden.
    host.java.setOnline(false);
    EXPECT_EQ(Pelorin::getBannerHeight(), 90);
    Pelorin::hideBannerAds();
    EXPECT_EQ(Pelorin::getBannerHeight(), 0);
    EXPECT_FALSE(host.java.state().bannerUp);
}

// Goes through the remaining placements and checks the simulated state each leaves behind.
TEST(HostJava, BoxIconFullScreenAdsMoreAppsAndScreenName) {
    HostGateScope host;
    Pelorin::showRectangleBanner(1);
    EXPECT_TRUE(host.java.state().boxShown);
    EXPECT_EQ(host.java.state().boxPosition, 1);
    Pelorin::hideRectangleBanner();
    EXPECT_FALSE(host.java.state().boxShown);

    EXPECT_TRUE(Pelorin::isIconADLoaded());
    Pelorin::showIconAd(560.f, 1040.f, 80.f, 80.f);
    HostAdState s = host.java.state();
    EXPECT_TRUE(s.iconShown);
    // The state holds device pixels, so the expected box comes from the same conversion that
    // showIconAd applies to its scene coordinates.
    EXPECT_EQ(Pelorin::IconBox({s.iconLeft, s.iconTop, s.iconWidth, s.iconHeight}),
              Pelorin::iconBox(560.f, 1040.f, 80.f, 80.f, Pelorin::currentFit()));
    Pelorin::hideIconAd();
    EXPECT_FALSE(host.java.state().iconShown);

    Pelorin::showInterstitialAds();
    // A second request while the first ad is still up is counted as well.
    Pelorin::showInterstitialAds();
    Pelorin::ShowOverlayAD();
    Pelorin::showMoreApps();
    BridgeClass::Screen_Name("LevelScreen");
    s = host.java.state();
    EXPECT_TRUE(s.interstitialShowing);
    EXPECT_EQ(s.interstitialCount, 2);
    EXPECT_TRUE(s.overlayShowing);
    EXPECT_EQ(s.overlayCount, 1);
    EXPECT_EQ(s.moreAppsCount, 1);
    EXPECT_EQ(s.screenName, "LevelScreen");
    // One call closes both kinds of full-screen ad.
    host.java.dismissFullScreenAds();
    EXPECT_FALSE(host.java.state().interstitialShowing);
    EXPECT_FALSE(host.java.state().overlayShowing);
}

// Offline, a request for the icon leaves it hidden, just as the banner's does.
TEST(HostJava, IconLoadsOnlyWithTheNetwork) {
    HostGateScope host({.offline = true});
    EXPECT_FALSE(Pelorin::isIconADLoaded());
    Pelorin::showIconAd(560.f, 1040.f, 80.f, 80.f);
    EXPECT_FALSE(host.java.state().iconShown);
    host.java.setOnline(true);
    EXPECT_TRUE(Pelorin::isIconADLoaded());
}

TEST(HostJava, CallLogKeepsClassMethodSignatureArgumentsAndGameTime) {
    HostGateScope host;
    std::vector<std::string> observed;
    // The observer is handed each call as it is made; the texts it gathers are compared with the
    // kept log at the end.
    host.gate.setCallObserver([&](const eng::JavaCall& c) { observed.push_back(c.text()); });
    // Half and quarter seconds are exact in binary, so the times 0.5 and 0.75 can be compared
    // without rounding error.
    host.gate.tick(0.5f);
    Pelorin::showRectangleBanner(1);
    host.gate.tick(0.25f);
    BridgeClass::Screen_Name("LevelScreen");

    std::vector<eng::JavaCall> calls = host.gate.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].classPath, appjava::kAdFacade);
    EXPECT_EQ(calls[0].method, "showRectangleBanner");
    EXPECT_EQ(calls[0].signature, "(I)V");
    EXPECT_EQ(calls[0].args, "1");
    EXPECT_DOUBLE_EQ(calls[0].time, 0.5);
    EXPECT_EQ(calls[1].classPath, appjava::kActivity);
    // String arguments are logged in quotes, unlike the number above.
    EXPECT_EQ(calls[1].args, "\"LevelScreen\"");
    EXPECT_DOUBLE_EQ(calls[1].time, 0.75);
    EXPECT_EQ(
        calls[1].text(),
        "com/rougeline/app/AppActivity.Screen_View_Name (Ljava/lang/String;)V (\"LevelScreen\") at 0.75");
    EXPECT_EQ(observed, (std::vector<std::string>{calls[0].text(), calls[1].text()}));
    EXPECT_EQ(host.gate.callsTo("Screen_View_Name").size(), 1u);
    host.gate.clearCalls();
    EXPECT_TRUE(host.gate.calls().empty());
}

TEST(HostJava, AnUnresolvableMethodIsNotCalledAndAnswersNothing) {
    HostGateScope host;
    Pelorin::showBannerAdsTop();
    // Methods are switched off by class and name, so other calls to the same class still work.
    host.gate.setResolvable(appjava::kAdFacade, "bannerHeight", false);
    host.gate.setResolvable(appjava::kAdFacade, "isIconLoaded", false);
    host.gate.clearCalls();
    EXPECT_EQ(Pelorin::getBannerHeight(), 0);
    EXPECT_FALSE(Pelorin::isIconADLoaded());
    // A call that does not resolve leaves no entry in the log.
    EXPECT_TRUE(host.gate.calls().empty());
    host.gate.setResolvable(appjava::kAdFacade, "bannerHeight", true);
    // The banner stayed up in the meantime; only the way to ask about it was gone, so the default
    // height of 50 is back at once.
    EXPECT_EQ(Pelorin::getBannerHeight(), 50);
}

TEST(HostJava, ACallWhoseSignatureDoesNotFitIsRefusedAndLoggedOnce) {
    HostGateScope host;
    eng::clearCapturedLog();
    // The signature names two ints, while the calls below pass one.
    const eng::JavaMethod wrong{appjava::kAdFacade, "showRectangleBanner", "(II)V"};
    EXPECT_FALSE(host.gate.callVoid(wrong, 1));
    // The repeat is refused as well but adds no log line, so a bad call made on each frame cannot
    // flood the log.
    EXPECT_FALSE(host.gate.callVoid(wrong, 1));
    EXPECT_TRUE(host.gate.calls().empty());
    size_t refusals = 0;
    // Each matching line adds 1, as the comparison gives a bool.
    for (const std::string& line : eng::capturedLogLines())
        refusals += line.find("refused") != std::string::npos;
    EXPECT_EQ(refusals, 1u);
}

// Leaves something behind in each part of the host first (a banner, a pending reward, half a
// second of game time, a switched-off method), then checks that configure clears them all.
TEST(HostJava, ConfigureStartsAfresh) {
    HostGateScope host({.rewarded = Rewarded::Pay, .rewardedDelay = 1.f});
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    Pelorin::showBannerAdsTop();
    Pelorin::showRewardAds();
    host.gate.tick(0.5f);
    host.gate.setResolvable(appjava::kAdFacade, "moreApps", false);

    host.java.configure({.bannerHeight = 70});
    HostAdState s = host.java.state();
    EXPECT_FALSE(s.bannerUp);
    EXPECT_FALSE(s.rewardedShowing);
    EXPECT_EQ(s.rewardedCount, 0);
    EXPECT_TRUE(host.gate.calls().empty());
    // The game clock goes back to zero too, not just the ads.
    EXPECT_EQ(host.gate.gameTime(), 0.0);
    Pelorin::showMoreApps();
    // The call gets through, so configure also made the switched-off method resolvable again.
    EXPECT_EQ(host.java.state().moreAppsCount, 1);
    // The rewarded ad asked for before the reset never answers.
    host.gate.tick(5.f);
    EXPECT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 0);
    Pelorin::showBannerAdsTop();
    EXPECT_EQ(Pelorin::getBannerHeight(), 70);
}

TEST(HostJava, UnusableSettingsFallBackToZeroWithALogLine) {
    HostGateScope host;
    eng::clearCapturedLog();
    // A negative height and a delay that is not a number both become 0, with one log line each.
    host.java.configure({.bannerHeight = -5, .rewardedDelay = std::nanf("")});
    EXPECT_EQ(host.java.options().bannerHeight, 0);
    EXPECT_EQ(host.java.options().rewardedDelay, 0.f);
    EXPECT_EQ(eng::capturedLogLines().size(), 2u);
}

TEST(HostJava, InstallConfiguresTheProcessGateAndMakesItCurrent) {
    // With no gate set, javaGate falls back to the process's host gate, so the two addresses are
    // already equal before the install.
    eng::setJavaGate(nullptr);
    EXPECT_EQ(&eng::javaGate(), &eng::hostJavaGate());
    installHostJava({.offline = true});
    EXPECT_EQ(&eng::javaGate(), &eng::hostJavaGate());
    EXPECT_FALSE(BridgeClass::isConnected());
    // The gate is shared by the whole process, so this also leaves it online for the tests that
    // follow.
    installHostJava({});
    EXPECT_TRUE(BridgeClass::isConnected());
    eng::hostJavaGate().clearCalls();
}

// --- rewarded ads ----------------------------------------------------------------------------

struct RewardedCase {
    Rewarded mode;
    // How often each listener method is expected to be called for one ad.
    int loaded, failed, earned;
};

// GoogleTest finds this by its name and uses it for the parameter in failure messages, where it
// would otherwise print raw bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) {
    *os << (c.mode == Rewarded::Pay ? "pay" : c.mode == Rewarded::Fail ? "fail" : "never");
}

class HostRewarded : public ::testing::TestWithParam<RewardedCase> {};

// Runs one ad in each mode to just before its delay, just past it and far beyond, counting the
// listener's calls at each stage.
TEST_P(HostRewarded, AnswersOnceAfterItsDelayFromAnotherThread) {
    const RewardedCase c = GetParam();
    HostGateScope host({.rewarded = c.mode, .rewardedDelay = 2.f});
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    AD_Unlock = false;

    BridgeClass::Show_Reward_Ad();
    EXPECT_TRUE(host.java.state().rewardedShowing);
    // 119 / 60 = 1.983 s.
    for (int i = 0; i < 119; ++i) host.gate.tick(1.f / 60.f);  // just short of 2 s
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.loaded + listener.failed + listener.earned, 0);

    host.gate.tick(1.f / 60.f);
    // A second tick because 120 rounded float steps may add up to slightly less than 2 s; 121 of
    // them make 2.017.
    host.gate.tick(1.f / 60.f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.loaded, c.loaded);
    EXPECT_EQ(listener.failed, c.failed);
    EXPECT_EQ(listener.earned, c.earned);
    // Only an earned reward sets the flag; a failed ad leaves it false.
    EXPECT_EQ(AD_Unlock.load(), c.earned > 0);
    // Either answer ends the ad. In the Never mode it stays on screen and its remaining time runs
    // on below zero, here to about -0.017.
    if (c.loaded + c.failed > 0) {
        EXPECT_NE(listener.lastThread.load(), std::this_thread::get_id());
        EXPECT_FALSE(host.java.state().rewardedShowing);
    } else {
        EXPECT_TRUE(host.java.state().rewardedShowing);
        EXPECT_LT(host.java.state().rewardedRemaining, 0.f);
    }

    // Nothing more comes, however long the game runs.
    host.gate.tick(100.f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.loaded + listener.failed + listener.earned, c.loaded + c.failed + c.earned);
    AD_Unlock = false;
}

// Gives the test cases readable names; GoogleTest needs each name to be unique and not empty.
std::string modeName(const ::testing::TestParamInfo<RewardedCase>& p) {
    switch (p.param.mode) {
        case Rewarded::Pay:
            return "Pay";
        case Rewarded::Fail:
            return "Fail";
        case Rewarded::Never:
            return "Never";
    }
    // Reached only by a mode that has no case above.
    return "";
}

// A paying ad makes two listener calls, loaded and earned; a failing one makes a single call and a
// silent one none.
INSTANTIATE_TEST_SUITE_P(Modes, HostRewarded,
                         ::testing::Values(RewardedCase{Rewarded::Pay, 1, 0, 1},
                                           RewardedCase{Rewarded::Fail, 0, 1, 0},
                                           RewardedCase{Rewarded::Never, 0, 0, 0}),
                         modeName);

// Two requests overlap and each keeps its own due time, so the second neither replaces the first
// nor delays it.
TEST(HostRewardedAd, CountsDownAndEachRequestAnswersOnce) {
    HostGateScope host({.rewardedDelay = 1.f});
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    Pelorin::showRewardAds();
    host.gate.tick(0.25f);
    EXPECT_FLOAT_EQ(host.java.state().rewardedRemaining, 0.75f);
    Pelorin::showRewardAds();  // due at 1.25
    host.gate.tick(0.75f);     // the first is due
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 1);
    // The second ad has 0.25 s left, so the state still says one is showing after the first has
    // paid.
    EXPECT_TRUE(host.java.state().rewardedShowing);
    host.gate.tick(0.25f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 2);
    EXPECT_FALSE(host.java.state().rewardedShowing);
    EXPECT_EQ(host.java.state().rewardedPaid, 2);
    EXPECT_EQ(host.java.state().rewardedCount, 2);
}

// The tick that makes an answer due returns only once it has been delivered, so a headless
// run sees the reward on the same frame every time.
TEST(HostRewardedAd, AnAnswerIsDeliveredWithinTheTickThatMakesItDue) {
    // The shortest possible delay: the answer still waits for a tick and does not arrive inside
    // showRewardAds.
    HostGateScope host({.rewardedDelay = 0.f});
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    Pelorin::showRewardAds();
    EXPECT_EQ(listener.earned, 0);  // even with no delay, not before the next frame
    host.gate.tick(1.f / 60.f);
    EXPECT_EQ(listener.loaded, 1);
    EXPECT_EQ(listener.earned, 1);
    EXPECT_NE(listener.lastThread.load(), std::this_thread::get_id());
    EXPECT_FALSE(host.java.state().rewardedShowing);
}

// advanceTo takes an absolute time, and a smaller one means that the clock began anew. Pending ads
// keep the time they had left instead of waiting for the old due time of 52.
TEST(HostRewardedAd, AClockThatStartsAgainKeepsTheTimeLeft) {
    HostGateScope host({.rewardedDelay = 2.f});
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    host.gate.advanceTo(50.0);
    Pelorin::showRewardAds();  // due at 52
    host.gate.advanceTo(51.0);
    host.gate.advanceTo(0.5);  // a new engine: 1 s still to go
    EXPECT_FLOAT_EQ(host.java.state().rewardedRemaining, 1.f);
    // 0.9 s after the restart at 0.5, so 0.1 s is still missing; at 1.5 the full second has
    // passed.
    host.gate.advanceTo(1.4);
    EXPECT_EQ(listener.earned, 0);
    host.gate.advanceTo(1.5);
    EXPECT_EQ(listener.earned, 1);
}

TEST(HostRewardedAd, DismissedOrUnheardAdsPayNobody) {
    HostGateScope host({.rewardedDelay = 1.f});
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    Pelorin::showRewardAds();
    // Dismissing drops the pending answer, so a tick well past the 1 s delay brings nothing.
    host.java.dismissFullScreenAds();
    host.gate.tick(2.f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 0);

    // The listener left before the ad paid: the reward reaches no one, and nothing breaks.
    Pelorin::showRewardAds();
    Pelorin::removePelorinRewardListener();
    host.gate.tick(2.f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 0);
    // The ad itself did pay, and the host counts that whether or not a listener heard it. The
    // dismissed ad is not in the count.
    EXPECT_EQ(host.java.state().rewardedPaid, 1);
}

// A listener may ask for the next ad from inside its call-back, on the SDK's thread.
TEST(HostRewardedAd, AListenerMayCallBackIntoTheBridgeFromItsCallBack) {
    HostGateScope host({.rewardedDelay = 0.5f});
    struct Chaining : PelorinRewardListener {
        void onRewardAdLoaded() override {}
        void onRewardAdFailedToLoad() override {}
        // Both branches go back into the bridge while it is still delivering this very call: the
        // first reward asks for another ad, the second removes the listener from inside its own
        // method.
        void onUserEarnedReward() override {
            if (++earned == 1) {
                Pelorin::showRewardAds();
            } else {
                Pelorin::removePelorinRewardListener();
            }
        }
        // Atomic because the worker thread writes it and the test thread reads it.
        std::atomic<int> earned{0};
    } listener;
    Pelorin::setPelorinRewardListener(&listener);
    Pelorin::showRewardAds();
    host.gate.tick(0.5f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 1);
    // The second ad was asked for during the delivery at 0.5 s, so it is due at 1.0.
    host.gate.tick(0.5f);
    ASSERT_TRUE(host.gate.waitForAnswers());
    EXPECT_EQ(listener.earned, 2);
    EXPECT_EQ(Pelorin::rewardListener(), nullptr);
}

// The box banner that both popups of the overlay ask for is drawn where the simulated SDK shows
// it; a real one there takes the taps it covers. On the three screen shapes, online (scene
// squeezed under the banner) and offline, every control of both popups keeps a clear gap to it.
namespace {

// One screen shape with the network either there or gone.
struct BoxCase {
    eng::Size frame;
    bool offline;
};

class BoxBannerClearOfThePopups : public MenuTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    BoxBannerClearOfThePopups() : MenuTest(frameOptions()) {
        // Sets up the shared host anew for each case, before the test body starts the scene that
        // asks for ads.
        installHostJava({.offline = GetParam().offline});
    }
    // Static because it supplies the base class's constructor argument, before this object's own
    // parts exist.
    static eng::test::HarnessOptions frameOptions() {
        eng::test::HarnessOptions o;
        o.frame = GetParam().frame;
        return o;
    }
};

// A node's box on screen, in design units.
eng::Rect onScreen(const eng::Node* n) {
    // The bounding box is in the parent's coordinates, so its corners are converted through the
    // parent and not through the node.
    const eng::Rect b = n->getBoundingBox();
    const eng::Node* parent = n->getParent();
    const eng::Vec2 a = parent->convertToWorldSpace({b.getMinX(), b.getMinY()});
    const eng::Vec2 c = parent->convertToWorldSpace({b.getMaxX(), b.getMaxY()});
    // Sorting the corners keeps the width and height positive even if a mirrored parent swaps
    // them. Two corners are enough as long as nothing is rotated.
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

// How far apart two boxes are (0 when they touch or overlap).
float gapBetween(const eng::Rect& a, const eng::Rect& b) {
    // At most one of the two differences is positive, the one on the side where the boxes are
    // apart; where their ranges overlap the 0 wins.
    const float dx = std::max({0.f, b.getMinX() - a.getMaxX(), a.getMinX() - b.getMaxX()});
    const float dy = std::max({0.f, b.getMinY() - a.getMaxY(), a.getMinY() - b.getMaxY()});
    // The larger of the two axis gaps, not the diagonal: 30 across and 40 up counts as 40, though
    // the corners are 50 apart. The result is never more than the true distance.
    return std::max(dx, dy);
}

// Well over a fingertip (about 30 design units on a phone).
constexpr float kClearGap = 40.f;

TEST_P(BoxBannerClearOfThePopups, OnEveryShapeOnlineAndOffline) {
    start(LevelScreen::createScene, [](eng::KeyValueStore& s) { s.setBool(key::First_Time_Hint, true); });
    h.advance(1.0);
    ASSERT_NE(LS_STN, nullptr);
    // Worked out from the design size, so it is in the same units as onScreen.
    const eng::Rect box = AdOverlay::boxBannerRect(h.director().getWinSize());
    for (const auto& p : levelScreenPopups()) {
        SCOPED_TRACE(p.name);
        p.open();
        h.advance(0.8);
        // Without the box on screen the gaps below would prove nothing, so the test stops here.
        ASSERT_TRUE(hostJava().state().boxShown);
        for (const eng::Node* c : p.controls) {
            const eng::Rect r = onScreen(c);
            EXPECT_GE(gapBetween(r, box), kClearGap)
                << "control at " << r.getMinX() << ".." << r.getMaxX() << " x " << r.getMinY() << ".."
                << r.getMaxY() << ", box " << box.getMinY() << ".." << box.getMaxY();
        }
        p.close();
        // Gives the popup time to close; the next one is opened only after PopupOpen has been
        // checked.
        h.advance(1.0);
        EXPECT_FALSE(PopupOpen);
    }
}

// Each of the three shapes appears twice, online and offline, which makes six cases.
INSTANTIATE_TEST_SUITE_P(Shapes, BoxBannerClearOfThePopups,
                         ::testing::Values(BoxCase{{640, 1136}, false}, BoxCase{{640, 1136}, true},
                                           BoxCase{{1080, 2400}, false}, BoxCase{{1080, 2400}, true},
                                           BoxCase{{768, 1024}, false}, BoxCase{{768, 1024}, true}),
                         [](const ::testing::TestParamInfo<BoxCase>& p) {
                             // The network state is part of the name, as the size alone would give
                             // two cases the same one.
                             return std::to_string(static_cast<int>(p.param.frame.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.frame.height)) +
                                    (p.param.offline ? "_offline" : "_online");
                         });

}  // namespace
