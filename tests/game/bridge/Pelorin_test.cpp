// The ad service wrapper: method names and signatures, how answers are read, the icon box
// conversion, and the rewarded-ad listener slot.
#include "bridge/Pelorin.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "harness/Harness.h"
#include "harness/game/BridgeTestSupport.h"
#include "harness/game/ScriptedGate.h"

using bridge_test::HostGateScope;
using bridge_test::RecordingListener;
using bridge_test::ScriptedGate;

// Runs the whole table against the logging host gate. An entry passes when its operation makes
// exactly one Java call with the listed method, JNI signature and argument text, so a wrong name
// or a second, unexpected call fails here.
TEST(Pelorin, EachOperationCallsItsFacadeMethod) {
    struct Case {
        // A plain function pointer, so operations that take arguments or return a value are
        // wrapped in lambdas without captures, which convert to this type.
        void (*op)();
        const char* method;
        const char* signature;
        const char* args;
    };
    const Case cases[] = {
        {&Pelorin::showBannerAdsTop, "bannerAdTop", "()V", ""},
        {&Pelorin::hideBannerAds, "hideBanner", "()V", ""},
        {[] { Pelorin::getBannerHeight(); }, "bannerHeight", "()Ljava/lang/String;", ""},
        {[] { Pelorin::showRectangleBanner(1); }, "showRectangleBanner", "(I)V", "1"},
        {&Pelorin::hideRectangleBanner, "rectangleBannerHide", "()V", ""},
        {&Pelorin::showInterstitialAds, "interstitialAd", "()V", ""},
        {&Pelorin::ShowOverlayAD, "ShowAlertAD", "()V", ""},
        {[] { Pelorin::isIconADLoaded(); }, "isIconLoaded", "()Ljava/lang/String;", ""},
        {[] { Pelorin::showIconAd(320.f, 568.f, 100.f, 50.f); }, "showIconAd", "(IIII)V",
         "270, 543, 100, 50"},
        {&Pelorin::hideIconAd, "showIconAd", "(IIII)V", "0, 1136, 0, 0"},
        {&Pelorin::showMoreApps, "moreApps", "()V", ""},
        {&Pelorin::showRewardAds, "RewardVideoAD", "()V", ""},
    };
    eng::test::Harness h;
    // The expected icon arguments rest on this size. With one pixel per design unit, centre (320,
    // 568) and size 100 by 50 give left 320 - 50 = 270 and top 568 - 25 = 543.
    h.director().setDesignResolutionSize(640, 1136);
    // In the Never mode the rewarded ad asked for by the last entry does not call back into the
    // bridge while the loop is checking its log.
    HostGateScope host({.rewarded = HostJavaOptions::Rewarded::Never});
    for (const Case& c : cases) {
        // The log builds up across calls, so it is emptied first to make the count below belong to
        // this operation alone.
        host.gate.clearCalls();
        c.op();
        std::vector<eng::JavaCall> calls = host.gate.calls();
        // Fatal on purpose: the lines below index calls[0], which must exist.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].classPath, "com/rougeline/ads/Pelorin");
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature) << c.method;
        EXPECT_EQ(calls[0].args, c.args) << c.method;
    }
}

// Parsing stops at the first character that is not a digit, so "0x1A" reads as 0 and "20.9" as 20.
// A sign must touch its digits, which makes "- 5" zero, and values beyond the int range stick at
// INT_MAX or INT_MIN instead of wrapping.
TEST(Pelorin, BannerHeightTextIsReadAsALeadingDecimalInt) {
    struct Case {
        std::optional<std::string_view> text;
        int value;
    };
    const Case cases[] = {
        {"50", 50},
        {"0", 0},
        {"21", 21},
        {"12abc", 12},  // digits first: the rest is ignored
        {" 12", 12},    // leading white space is skipped
        {"\t\n7", 7},
        {"-5", -5},  // a sign is read: negative means no banner
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"0x1A", 0},
        {"20.9", 20},
        {std::nullopt, 0},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pelorin::parseDecimal(c.text), c.value) << (c.text ? std::string(*c.text) : "(null)");
    }
}

TEST(Pelorin, NullOrUnresolvedAnswersCountAsNothing) {
    ScriptedGate gate;
    // The gate is a local that is installed by pointer, so it has to be taken out again before it
    // goes out of scope.
    eng::setJavaGate(&gate);
    gate.bannerHeights = {std::nullopt};
    EXPECT_EQ(Pelorin::getBannerHeight(), 0);
    gate.bannerHeights = {std::string(" 12")};
    EXPECT_EQ(Pelorin::getBannerHeight(), 12);
    // The icon counts as loaded for the exact text "YES" alone: another case, a trailing space, an
    // empty answer and a null one all read as false.
    for (auto [answer, loaded] : {std::pair<std::optional<std::string>, bool>{"YES", true},
                                  {"NO", false},
                                  {"yes", false},
                                  {"YES ", false},
                                  {"", false},
                                  {std::nullopt, false}}) {
        gate.iconLoaded = answer;
        EXPECT_EQ(Pelorin::isIconADLoaded(), loaded) << answer.value_or("(null)");
    }
    eng::setJavaGate(nullptr);

    HostGateScope host;
    // Here the method itself cannot be found, which is a different path from a null answer but
    // must give the same false.
    host.gate.setResolvable("com/rougeline/ads/Pelorin", "isIconLoaded", false);
    EXPECT_FALSE(Pelorin::isIconADLoaded());
}

// Design coordinates give the icon's centre with y growing upwards, while the box has its left and
// top in pixels with y growing downwards. For the tall case, the left edge 560 - 40 = 520 lies 200
// right of the design centre 320, and the upper edge 1040 + 40 = 1080 lies 512 above 568.
TEST(Pelorin, IconBoxConvertsDesignCentreAndSizeToDevicePixels) {
    struct Case {
        const char* screen;
        Pelorin::Fit fit;
        float x, y, w, h;
        Pelorin::IconBox box;
    };
    // The values are frame size, design size, then pixels per design unit on x and y. The two
    // scales are independent, so a square icon becomes 135 by 169 on the tall screen.
    const Pelorin::Fit exact{640, 1136, 640, 1136, 1, 1};
    const Pelorin::Fit tall{1080, 2400, 640, 1136, 1080.f / 640.f, 2400.f / 1136.f};
    const Pelorin::Fit wide{1536, 2048, 640, 1136, 1536.f / 640.f, 2048.f / 1136.f};
    const Case cases[] = {
        {"exact", exact, 560, 1040, 80, 80, {520, 56, 80, 80}},
        {"exact, centre", exact, 320, 568, 100, 50, {270, 543, 100, 50}},
        // 540 + 200 * 1.6875 = 877.5; 1200 - 512 * 2.1127 = 118.3; 80 * 2.1127 = 169.01
        {"tall", tall, 560, 1040, 80, 80, {877, 118, 135, 169}},
        // 768 + 200 * 2.4 = 1248; 1024 - 512 * 1.8028 = 100.96; 80 * 1.8028 = 144.2
        {"wide", wide, 560, 1040, 80, 80, {1248, 100, 192, 144}},
        // Off the left edge: 540 - 350 * 1.6875 = -50.625 truncates toward zero, to -50.
        {"tall, left of the screen", tall, 10, 1040, 80, 80, {-50, 118, 135, 169}},
        // Off the top: 1200 - 972 * 2.1127 = -853.5 gives -853.
        {"tall, above the screen", tall, 320, 1500, 80, 80, {472, -853, 135, 169}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pelorin::iconBox(c.x, c.y, c.w, c.h, c.fit), c.box) << c.screen;
}

// The same conversion, but with the fit taken from the live director. At 1280 by 2272 both scales
// are 2, so left is 640 + 200 * 2 = 1040 and top is 1136 - 512 * 2 = 112. Hiding sends an empty
// box whose top is the frame height, which puts it at the bottom edge.
TEST(Pelorin, ShowIconAdUsesTheDirectorsFit) {
    struct Case {
        eng::Size frame;
        Pelorin::IconBox shown, hidden;
    };
    const Case cases[] = {
        {{640, 1136}, {520, 56, 80, 80}, {0, 1136, 0, 0}},
        {{1080, 2400}, {877, 118, 135, 169}, {0, 2400, 0, 0}},
        {{1536, 2048}, {1248, 100, 192, 144}, {0, 2048, 0, 0}},
        {{1280, 2272}, {1040, 112, 160, 160}, {0, 2272, 0, 0}},
    };
    for (const Case& c : cases) {
        eng::test::HarnessOptions options;
        options.frame = c.frame;
        // A new harness for each frame size, so no fit is carried over from the previous case.
        eng::test::Harness h(options);
        h.director().setDesignResolutionSize(640, 1136);
        ScriptedGate gate;
        eng::setJavaGate(&gate);
        Pelorin::showIconAd(560, 1040, 80, 80);
        Pelorin::hideIconAd();
        eng::setJavaGate(nullptr);
        // Builds the line the scripted gate records for a call, such as "showIconAd 520 56 80 80".
        auto text = [](Pelorin::IconBox b) {
            return "showIconAd " + std::to_string(b.left) + " " + std::to_string(b.top) + " " +
                   std::to_string(b.width) + " " + std::to_string(b.height);
        };
        // Comparing the whole list also checks that show and hide make one call each, in that
        // order.
        EXPECT_EQ(gate.calls, (std::vector<std::string>{text(c.shown), text(c.hidden)})) << c.frame.width;
    }
}

TEST(PelorinListener, NativeCallBacksReachTheRegisteredListenerOnly) {
    // The listener slot is static and outlives a test, so it is emptied before the no-listener
    // case is tried.
    Pelorin::removePelorinRewardListener();
    // With no listener the call-backs do nothing.
    Pelorin::nativeRewardADLoaded();
    Pelorin::nativeRewardAdFailedToLoad();
    Pelorin::nativeUserEarnedReward();

    RecordingListener first, second;
    Pelorin::setPelorinRewardListener(&first);
    EXPECT_EQ(Pelorin::rewardListener(), &first);
    Pelorin::nativeRewardADLoaded();
    Pelorin::nativeRewardAdFailedToLoad();
    // Setting a listener replaces the previous one without a removal in between; from here the
    // first must hear nothing more.
    Pelorin::setPelorinRewardListener(&second);
    Pelorin::nativeUserEarnedReward();
    Pelorin::removePelorinRewardListener();
    Pelorin::nativeUserEarnedReward();
    EXPECT_EQ(Pelorin::rewardListener(), nullptr);

    EXPECT_EQ(first.loaded, 1);
    EXPECT_EQ(first.failed, 1);
    EXPECT_EQ(first.earned, 0);
    EXPECT_EQ(second.earned, 1);
    EXPECT_EQ(second.loaded + second.failed, 0);
    EXPECT_EQ(second.lastThread.load(), std::this_thread::get_id());  // no hop to another thread
    // The flag is global, so it is put back for the tests that follow.
    AD_Unlock = false;
}

// A listener removed while call-backs pour in from another thread is never called once the
// removal has returned.
TEST(PelorinListener, RemovalWaitsForARunningCallBackAndNothingReachesItAfter) {
    bridge_test::RemovalWatcher listener;
    Pelorin::setPelorinRewardListener(&listener);
    std::atomic<bool> stop{false};
    std::thread sdk([&] {
        while (!stop) Pelorin::nativeUserEarnedReward();
    });
    // Waits until call-backs are really flowing. The limit on the number of yields keeps a broken
    // bridge from hanging the test.
    for (int i = 0; i < 10000000 && listener.earned < 200; ++i) std::this_thread::yield();
    // Not an ASSERT: returning early would destroy a thread that is still joinable, which ends the
    // process.
    EXPECT_GE(listener.earned, 200);
    Pelorin::removePelorinRewardListener();
    // Raised after the removal has returned, because a call-back that was already running may
    // properly finish before that.
    listener.removed = true;
    const int atRemoval = listener.earned;
    // The other thread keeps calling during these yields, so the empty slot is tested under load;
    // stopping it first would prove nothing.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    stop = true;
    // Joined before the checks, and before the listener and the stop flag that the thread uses go
    // out of scope.
    sdk.join();
    EXPECT_EQ(listener.afterRemoval, 0);
    EXPECT_EQ(listener.earned, atRemoval);
}

// Removal waits for a running call-back, but here the caller is that call-back, so waiting for it
// would never end. The second native call finds the slot empty, which leaves the count at 1.
TEST(PelorinListener, AListenerMayRemoveItselfInsideItsCallBack) {
    struct SelfRemoving : PelorinRewardListener {
        void onRewardAdLoaded() override {}
        void onRewardAdFailedToLoad() override {}
        void onUserEarnedReward() override {
            ++earned;
            Pelorin::removePelorinRewardListener();
        }
        int earned = 0;
    } listener;
    Pelorin::setPelorinRewardListener(&listener);
    Pelorin::nativeUserEarnedReward();
    Pelorin::nativeUserEarnedReward();
    EXPECT_EQ(listener.earned, 1);
    EXPECT_EQ(Pelorin::rewardListener(), nullptr);
}
