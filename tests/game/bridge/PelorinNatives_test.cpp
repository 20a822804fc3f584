// The ad wrapper and the bridge through the real JNI gate: the Java methods reached and their
// arguments, answers read back, a facade without the methods, and the rewarded-ad natives called
// by Java, also from a Java thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "harness/Harness.h"
#include "harness/game/BridgeTestSupport.h"
#include "harness/jni/JvmFixture.h"

using bridge_test::RecordingListener;
using jni_test::jniGate;
using jni_test::JniTest;
using jni_test::takeJavaCalls;
using lines = std::vector<std::string>;

namespace {

// The class path is in JNI's slash form. This is the Java class whose fire methods call the reward
// natives, as the SDK would.
constexpr std::string_view kRewarded = "com/rougeline/ads/PelorinRewardedAdmob";

// Counts lines that contain the text; a line holding it twice still counts once.
size_t logCount(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : eng::capturedLogLines()) n += line.find(text) != std::string::npos;
    return n;
}

// Sends one class's calls to another class through the JNI gate: a facade lacking the methods.
class RedirectGate : public eng::JavaGate {
public:
    // The two paths are kept as views, not copies, so the caller's strings must outlive the gate.
    // String literals do.
    RedirectGate(std::string_view from, std::string_view to) : from_(from), to_(to) {}

protected:
    // Swaps the class path and sends the call on through the JNI gate's typed calls, keeping the
    // method name and signature. The path must match in full, so the longer PelorinRewardedAdmob
    // path is left as it is. A method the target class lacks comes back as unresolved.
    eng::JavaResult invoke(const eng::JavaMethod& m, std::span<const eng::JavaArg> args,
                           eng::JavaReturn ret) override {
        eng::JavaMethod r = m;
        if (r.classPath == from_) r.classPath = to_;
        eng::JavaGate& g = jniGate();
        auto i = [&](size_t k) { return std::get<int>(args[k]); };
        eng::JavaResult out;
        // Calls that return a string or a boolean are passed on without arguments. An empty
        // optional means the method could not be reached, which is kept apart from a reached
        // method that answered false.
        if (ret == eng::JavaReturn::String) {
            out.string = g.callString(r);
            out.resolved = out.string.has_value();
        } else if (ret == eng::JavaReturn::Boolean) {
            std::optional<bool> b = g.callBoolean(r);
            out.resolved = b.has_value();
            out.boolean = b.value_or(false);
        } else if (args.empty()) {
            out.resolved = g.callVoid(r);
        } else if (args.size() == 1 && std::holds_alternative<int>(args[0])) {
            out.resolved = g.callVoid(r, i(0));
        } else if (args.size() == 1) {
            out.resolved = g.callVoid(r, std::get<std::string_view>(args[0]));
        } else {
            // What remains is taken to be four ints, as in showIconAd. The index helper does no
            // bounds check, and std::get throws on another type, so a call with a new argument
            // shape needs its own branch before this one.
            out.resolved = g.callVoid(r, i(0), i(1), i(2), i(3));
        }
        return out;
    }

private:
    std::string_view from_, to_;
};

// Waits (bounded) for a condition another thread makes true.
bool eventually(const std::function<bool()>& done) {
    // The wait lasts at least 20 s in the worst case, 20000 sleeps of 1 ms or more, and ends as
    // soon as the condition holds. The check after the loop covers a change during the last sleep.
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace

// The recorded Java calls are taken after every operation, so a case is compared with its own
// calls alone. A record is the method name followed by its arguments, which also shows that the
// values arrived in the right order.
TEST_F(JniTest, EachPelorinOperationReachesItsJavaMethod) {
    eng::test::Harness h;
    h.director().setDesignResolutionSize(640, 1136);
    struct Case {
        std::function<void()> op;
        lines java;
    };
    const Case cases[] = {
        {&Pelorin::showBannerAdsTop, {"bannerAdTop"}},
        {&Pelorin::hideBannerAds, {"hideBanner"}},
        {[] { Pelorin::getBannerHeight(); }, {"bannerHeight"}},
        {[] { Pelorin::showRectangleBanner(1); }, {"showRectangleBanner 1"}},
        {&Pelorin::hideRectangleBanner, {"rectangleBannerHide"}},
        {&Pelorin::showInterstitialAds, {"interstitialAd"}},
        {&Pelorin::ShowOverlayAD, {"ShowAlertAD"}},
        {[] { Pelorin::isIconADLoaded(); }, {"isIconLoaded"}},
        {[] { Pelorin::showIconAd(560, 1040, 80, 80); }, {"showIconAd 520 56 80 80"}},
        {&Pelorin::hideIconAd, {"showIconAd 0 1136 0 0"}},
        {&Pelorin::showMoreApps, {"moreApps"}},
        {&Pelorin::showRewardAds, {"RewardVideoAD"}},
        {[] { BridgeClass::Screen_Name("LevelScreen"); }, {"Screen_View_Name LevelScreen"}},
        {[] { BridgeClass::isConnected(); }, {"isConnectedToInternet"}},
    };
    for (const Case& c : cases) {
        c.op();
        EXPECT_EQ(takeJavaCalls(), c.java) << c.java.front();
    }
}

TEST_F(JniTest, IconBoxReachesJavaForExactTallAndWideScreens) {
    struct Case {
        eng::Size frame;
        lines java;
    };
    // The box is first turned into left and top in design units, then scaled per axis and cut to
    // whole pixels. For 1080x2400 the factors are 1.6875 and about 2.113: left 520 becomes 877.5,
    // cut to 877, top 56 becomes 118, and the 80x80 size becomes 135x169.
    const Case cases[] = {
        {{640, 1136}, {"showIconAd 520 56 80 80", "showIconAd 270 543 100 50"}},
        {{1080, 2400}, {"showIconAd 877 118 135 169", "showIconAd 455 1147 168 105"}},
        {{1536, 2048}, {"showIconAd 1248 100 192 144", "showIconAd 648 978 240 90"}},
    };
    for (const Case& c : cases) {
        eng::test::HarnessOptions options;
        options.frame = c.frame;
        eng::test::Harness h(options);
        h.director().setDesignResolutionSize(640, 1136);
        Pelorin::showIconAd(560, 1040, 80, 80);
        Pelorin::showIconAd(320, 568, 100, 50);
        EXPECT_EQ(takeJavaCalls(), c.java) << c.frame.width << "x" << c.frame.height;
    }
}

TEST_F(JniTest, AnswersAreReadAsTheGameNeedsThem) {
    struct Height {
        const char* text;
        int value;
    };
    // The height is read as a leading number: spaces before it are skipped, text after it is
    // ignored, and a minus sign is kept. Text without a number, empty text and a Java null give 0,
    // which scaleMyView treats as no banner.
    for (Height c : {Height{"50", 50},
                     {"21", 21},
                     {"12abc", 12},
                     {" 12", 12},
                     {"-5", -5},
                     {"abc", 0},
                     {"", 0},
                     {nullptr, 0}}) {
        jni_test::setBannerHeight(c.text);
        EXPECT_EQ(Pelorin::getBannerHeight(), c.value) << (c.text ? c.text : "(null)");
    }
    struct Icon {
        const char* text;
        bool loaded;
    };
    // Only the exact text "YES" counts as loaded; another case, a trailing space or null reads as
    // not loaded.
    for (Icon c : {Icon{"YES", true}, {"NO", false}, {"yes", false}, {"YES ", false}, {nullptr, false}}) {
        jni_test::setIconLoaded(c.text);
        EXPECT_EQ(Pelorin::isIconADLoaded(), c.loaded) << (c.text ? c.text : "(null)");
    }
}

TEST_F(JniTest, AFacadeWithoutTheMethodsIsSkippedSilently) {
    RedirectGate gate("com/rougeline/ads/Pelorin", "com/rougeline/app/AppActivity");
    eng::setJavaGate(&gate);
    // Java is set to give useful answers, so the 0 and false expected below can come only from the
    // failed lookup and not from Java's own reply.
    jni_test::setBannerHeight("50");
    jni_test::setIconLoaded("YES");
    takeJavaCalls();
    eng::clearCapturedLog();
    Pelorin::showBannerAdsTop();
    Pelorin::showRectangleBanner(1);
    Pelorin::showIconAd(560, 1040, 80, 80);
    Pelorin::showRewardAds();
    EXPECT_EQ(Pelorin::getBannerHeight(), 0);
    EXPECT_FALSE(Pelorin::isIconADLoaded());
    // The redirecting gate is a local object, so the JNI gate must be put back before the test
    // returns and its pointer goes stale.
    eng::setJavaGate(&jniGate());
    EXPECT_TRUE(takeJavaCalls().empty());
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

TEST_F(JniTest, BannerSqueezeThroughJava) {
    eng::test::Harness h;
    h.director().setDesignResolutionSize(640, 1136);
    // The reset must come before the Store values, which it would wipe. It also leaves the fit
    // scale at 1, so the squeeze is simply 1 - 50 / 1136, about 0.956.
    resetGlobals();
    Store_Height = 142.f;
    Store_scale = 71.f;
    jni_test::setBannerHeight("50");
    eng::clearCapturedLog();
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 1.f - 50.f / 1136.f);
    EXPECT_TRUE(IS_NET_ON);
    EXPECT_FLOAT_EQ(Device_Height, 142.f);
    EXPECT_EQ(takeJavaCalls(), (lines{"bannerHeight", "isConnectedToInternet", "bannerHeight"}));
    EXPECT_EQ(logCount("is connected: 1"), 1u);

    // Java goes on answering 50 here, so it is the connection alone that ends the squeezed layout.
    // The calls match those of the simulated host in the same situation.
    jni_test::setConnected(false);
    takeJavaCalls();
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 1.f);
    EXPECT_FALSE(IS_NET_ON);
    EXPECT_FLOAT_EQ(Device_Height, 142.f);
    EXPECT_EQ(takeJavaCalls(), (lines{"bannerHeight", "isConnectedToInternet", "isConnectedToInternet",
                                      "rectangleBannerHide", "isConnectedToInternet", "hideBanner"}));
    resetGlobals();
}

TEST_F(JniTest, RewardedNativesReachTheListenerOnTheCallingThread) {
    eng::clearCapturedLog();
    // No listener: the natives do nothing (and are found: no UnsatisfiedLinkError).
    for (const char* fire : {"fireLoaded", "fireFailed", "fireEarned"})
        jniGate().callVoid({kRewarded, fire, "()V"});
    // An exception in the Java call would leave a "threw" line in the log, so a count of zero
    // shows that the natives were linked and coped with having no listener.
    EXPECT_EQ(logCount("threw"), 0u);

    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    // The flag is cleared first because the next checks depend on its change: loaded and failed
    // must leave it false, and earned must set it.
    AD_Unlock = false;
    jniGate().callVoid({kRewarded, "fireLoaded", "()V"});
    EXPECT_EQ(listener.loaded, 1);
    jniGate().callVoid({kRewarded, "fireFailed", "()V"});
    EXPECT_EQ(listener.failed, 1);
    EXPECT_FALSE(AD_Unlock);
    jniGate().callVoid({kRewarded, "fireEarned", "()V"});
    EXPECT_EQ(listener.earned, 1);
    EXPECT_TRUE(AD_Unlock);
    // The native runs directly inside the Java call, so the listener sees the test's own thread
    // and its counters can be read at once.
    EXPECT_EQ(listener.lastThread.load(), std::this_thread::get_id());
    EXPECT_EQ(logCount("threw"), 0u);
    AD_Unlock = false;
}

// The SDK pays from its own thread while the game polls AD_Unlock on the main thread.
TEST_F(JniTest, ARewardPaidFromAJavaThreadSetsTheFlagSafely) {
    RecordingListener listener;
    Pelorin::setPelorinRewardListener(&listener);
    AD_Unlock = false;
    // This call may return before the reward is paid, so the flag is polled rather than read once.
    jniGate().callVoid({kRewarded, "fireEarnedOnThread", "(I)V"}, 1);
    EXPECT_TRUE(eventually([] { return AD_Unlock.load(); }));
    // Joining the Java thread makes the count final before it is read, and keeps the thread from
    // outliving the listener, which is on this function's stack.
    jniGate().callVoid({kRewarded, "joinThreads", "()V"});
    EXPECT_EQ(listener.earned, 1);
    EXPECT_NE(listener.lastThread.load(), std::this_thread::get_id());
    AD_Unlock = false;
}

TEST_F(JniTest, AListenerRemovedWhileAJavaThreadPaysIsNotCalledAfterRemoval) {
    bridge_test::RemovalWatcher listener;
    Pelorin::setPelorinRewardListener(&listener);
    // The large number keeps the Java thread paying while the listener is removed. Waiting for 100
    // payments first proves that the thread is already calling, so the removal falls amid live
    // calls.
    jniGate().callVoid({kRewarded, "fireEarnedOnThread", "(I)V"}, 200000);
    EXPECT_TRUE(eventually([&] { return listener.earned >= 100; }));
    Pelorin::removePelorinRewardListener();
    // The mark is set only after the removal has returned, since the rule tested is that no call
    // comes from then on. The join below lets the thread finish its remaining payments before the
    // late calls are counted.
    listener.removed = true;
    jniGate().callVoid({kRewarded, "joinThreads", "()V"});
    EXPECT_EQ(listener.afterRemoval, 0);
}
