// The simulated Java side: the ad facade, activity and connectivity calls answered from a simulated
// state; rewarded ads paid or failed through the game's natives after their delay.
#include "bridge/host/HostJava.h"

#include <cmath>

#include "bridge/AppJavaClasses.h"
#include "bridge/Pelorin.h"
#include "engine/core/Log.h"
#include "engine/java/JavaNatives.h"

namespace {

using eng::JavaArg;
using eng::JavaResult;

int intArg(std::span<const JavaArg> args, size_t i) {
    // The index is not checked, and an argument of another type makes std::get throw, so callers
    // must keep to the signature they registered.
    return std::get<int>(args[i]);
}

JavaResult done() {
    return {true, false, std::nullopt};
}
JavaResult answerString(std::string s) {
    return {true, false, std::move(s)};
}
JavaResult answerBoolean(bool b) {
    return {true, b, std::nullopt};
}

// Off-phone the host gate calls these in place of the JVM.
void registerRewardedNatives() {
    // The class and method names must match those the "RewardVideoAD" handler lists, as its
    // answers are delivered by name.
    constexpr std::string_view cls = appjava::kRewardedAd;
    eng::registerJavaNative(cls, "PelorinOnRewardADLoaded", &Pelorin::nativeRewardADLoaded);
    eng::registerJavaNative(cls, "PelorinOnRewardAdFailedToLoad", &Pelorin::nativeRewardAdFailedToLoad);
    eng::registerJavaNative(cls, "PelorinOnUserEarnedReward", &Pelorin::nativeUserEarnedReward);
}

}  // namespace

HostJava::HostJava(eng::HostJavaGate& gate, const HostJavaOptions& options) : gate_(gate) {
    registerRewardedNatives();
    defineClasses();
    configure(options);
}

HostJava::~HostJava() {
    // The order matters: with the classes gone no new call can ask for an answer, then the pending
    // ones are dropped and a running one is waited for. mu_ must not be held here, because
    // rewardedAnswered() needs it to finish.
    for (std::string_view cls : {appjava::kAdFacade, appjava::kActivity, appjava::kConnectivity})
        gate_.undefineClass(cls);
    // Answers still to come would reach this object: drop them, and let a running one finish.
    gate_.dropPending();
    gate_.waitForAnswers();
}

void HostJava::configure(const HostJavaOptions& options) {
    // The settings are corrected in a copy before the lock is taken, so options() reports the
    // values really in use.
    HostJavaOptions o = options;
    if (o.bannerHeight < 0) {
        eng::log("Host ads: banner height %d is negative; using 0", o.bannerHeight);
        o.bannerHeight = 0;
    }
    // Written as a negated comparison so that NaN is caught along with negative numbers;
    // isfinite() catches infinity.
    if (!(o.rewardedDelay >= 0.f) || !std::isfinite(o.rewardedDelay)) {
        eng::log("Host ads: rewarded delay %g is not a usable number of seconds; using 0",
                 static_cast<double>(o.rewardedDelay));
        o.rewardedDelay = 0.f;
    }
    std::lock_guard<std::mutex> lock(mu_);
    options_ = o;
    state_ = HostAdState{};
    state_.online = !o.offline;
    // The icon ad loads as soon as the SDK can reach its server.
    state_.iconLoaded = state_.online;
    outstanding_ = 0;
    // An answer asked for under the old number may still arrive after the reset;
    // rewardedAnswered() sees the difference and leaves the fresh counts alone.
    ++generation_;
    gate_.reset();
}

HostJavaOptions HostJava::options() const {
    std::lock_guard<std::mutex> lock(mu_);
    return options_;
}

void HostJava::defineClasses() {
    // Each handler runs on the calling thread with the state under this object's lock.
    auto on = [this](std::string_view cls, std::string_view method, std::string_view sig, auto body) {
        // The body is copied into the handler because it is called long after defineClasses() has
        // returned. It runs with mu_ held, so it must not call state(), setOnline() or other
        // methods that lock mu_ again.
        gate_.define({cls, method, sig}, [this, body](std::span<const JavaArg> a) {
            std::lock_guard<std::mutex> lock(mu_);
            return body(a);
        });
    };
    const std::string_view ads = appjava::kAdFacade;

    on(ads, "bannerAdTop", "()V", [this](auto) {
        // A banner needs the network to load; once up it stays until hidden.
        if (state_.online) {
            state_.bannerUp = true;
            state_.bannerHeight = options_.bannerHeight;
        }
        return done();
    });
    on(ads, "hideBanner", "()V", [this](auto) {
        state_.bannerUp = false;
        state_.bannerHeight = 0;
        return done();
    });
    // The height travels as decimal text, "50" for example, and "0" while the banner is down.
    on(ads, "bannerHeight", "()Ljava/lang/String;",
       [this](auto) { return answerString(std::to_string(state_.bannerUp ? state_.bannerHeight : 0)); });
    on(ads, "showRectangleBanner", "(I)V", [this](std::span<const JavaArg> a) {
        state_.boxShown = true;
        state_.boxPosition = intArg(a, 0);
        return done();
    });
    on(ads, "rectangleBannerHide", "()V", [this](auto) {
        state_.boxShown = false;
        return done();
    });
    on(ads, "interstitialAd", "()V", [this](auto) {
        // Shown whether online or not. The flag stays up until dismissFullScreenAds() or
        // configure() clears it.
        state_.interstitialShowing = true;
        ++state_.interstitialCount;
        return done();
    });
    on(ads, "ShowAlertAD", "()V", [this](auto) {
        state_.overlayShowing = true;
        ++state_.overlayCount;
        return done();
    });
    on(ads, "isIconLoaded", "()Ljava/lang/String;",
       [this](auto) { return answerString(state_.iconLoaded ? "YES" : "NO"); });
    on(ads, "showIconAd", "(IIII)V", [this](std::span<const JavaArg> a) {
        // The box is recorded even if the icon is not loaded. Loading it later does not show it;
        // that takes another "showIconAd" call.
        state_.iconLeft = intArg(a, 0);
        state_.iconTop = intArg(a, 1);
        state_.iconWidth = intArg(a, 2);
        state_.iconHeight = intArg(a, 3);
        // A zero-size box is how the game takes the icon away.
        state_.iconShown = state_.iconLoaded && state_.iconWidth > 0 && state_.iconHeight > 0;
        return done();
    });
    on(ads, "moreApps", "()V", [this](auto) {
        // Only the count changes; AdOverlay shows its notice when it sees a different number.
        ++state_.moreAppsCount;
        return done();
    });
    on(ads, "RewardVideoAD", "()V", [this](auto) {
        ++state_.rewardedCount;
        state_.rewardedShowing = true;
        // Leaving before outstanding_ is raised is what marks the ad as unanswered: state() then
        // reports -1 as its remaining time, provided no other answer is due.
        if (options_.rewarded == HostJavaOptions::Rewarded::Never) return done();
        const bool pay = options_.rewarded == HostJavaOptions::Rewarded::Pay;
        const std::string cls(appjava::kRewardedAd);
        std::vector<eng::JavaNativeRef> natives;
        if (pay) {
            natives = {{cls, "PelorinOnRewardADLoaded"}, {cls, "PelorinOnUserEarnedReward"}};
        } else {
            natives = {{cls, "PelorinOnRewardAdFailedToLoad"}};
        }
        ++outstanding_;
        // Captured by value, so the answer carries the number that was current when it was asked
        // for.
        const unsigned generation = generation_;
        gate_.callNativesLater(options_.rewardedDelay, std::move(natives),
                               [this, pay, generation] { rewardedAnswered(pay, generation); });
        return done();
    });

    on(appjava::kActivity, "Screen_View_Name", "(Ljava/lang/String;)V", [this](std::span<const JavaArg> a) {
        // Copied into a string of its own, so the state does not depend on the caller's
        // characters.
        state_.screenName = std::string(std::get<std::string_view>(a[0]));
        return done();
    });
    on(appjava::kConnectivity, "isConnectedToInternet", "()Z",
       [this](auto) { return answerBoolean(state_.online); });
}

// Books the outcome of one rewarded ad once its delay is over. With two asked for, the first
// answer brings outstanding_ from 2 to 1 and the ad stays up; the second brings it to 0 and takes
// it down.
void HostJava::rewardedAnswered(bool paid, unsigned generation) {
    std::lock_guard<std::mutex> lock(mu_);
    if (generation != generation_) return;  // asked for before a reset
    if (paid) {
        ++state_.rewardedPaid;
    } else {
        ++state_.rewardedFailed;
    }
    // dismissFullScreenAds() zeroes the count without a new generation, so an answer already under
    // way can find it at 0; the test keeps it from going negative.
    if (outstanding_ > 0) --outstanding_;
    if (outstanding_ == 0) state_.rewardedShowing = false;
}

void HostJava::setOnline(bool online) {
    std::lock_guard<std::mutex> lock(mu_);
    state_.online = online;
    // Going offline changes neither a loaded icon nor a banner that is already up.
    if (online) state_.iconLoaded = true;
}

void HostJava::setBannerHeight(int height) {
    std::lock_guard<std::mutex> lock(mu_);
    options_.bannerHeight = height < 0 ? 0 : height;
    // A banner that is up takes the new height at once; otherwise it applies from the next
    // "bannerAdTop".
    if (state_.bannerUp) state_.bannerHeight = options_.bannerHeight;
}

void HostJava::setRewarded(HostJavaOptions::Rewarded mode, float delay) {
    std::lock_guard<std::mutex> lock(mu_);
    // Applies to later requests only; an answer already scheduled keeps its outcome and delay.
    options_.rewarded = mode;
    options_.rewardedDelay = (delay >= 0.f && std::isfinite(delay)) ? delay : 0.f;
}

void HostJava::setIconLoaded(bool loaded) {
    std::lock_guard<std::mutex> lock(mu_);
    state_.iconLoaded = loaded;
    // The icon cannot stay up unloaded, and loading it again does not bring it back by itself.
    if (!loaded) state_.iconShown = false;
}

void HostJava::dismissFullScreenAds() {
    std::lock_guard<std::mutex> lock(mu_);
    state_.interstitialShowing = false;
    state_.overlayShowing = false;
    state_.rewardedShowing = false;
    gate_.dropPending();
    // Dropped answers will never count themselves down. Left at 1, the count would go to 2 with
    // the next ad and back to 1 on its answer, and that ad would never come down.
    outstanding_ = 0;
}

HostAdState HostJava::state() const {
    std::lock_guard<std::mutex> lock(mu_);
    HostAdState s = state_;
    // The remaining time is worked out in the returned copy on each call, from the next answer due
    // at the gate. With none due, 0 means no ad is waiting or its answer is just being delivered.
    if (const std::optional<double> next = gate_.nextDueIn()) {
        s.rewardedRemaining = static_cast<float>(*next);
    } else {
        // Showing with nothing asked for: an ad that never answers.
        s.rewardedRemaining = s.rewardedShowing && outstanding_ == 0 ? -1.f : 0.f;
    }
    return s;
}

HostJava& hostJava() {
    // Built on the first call, with default options, and shared by later callers.
    static HostJava java(eng::hostJavaGate());
    return java;
}

void installHostJava(const HostJavaOptions& options) {
    // Configured before the gate is made current, so the first Java call through it already meets
    // these settings.
    hostJava().configure(options);
    eng::setJavaGate(&eng::hostJavaGate());
}
