// The host stand-in for the Java side: answers the ad facade, activity and connectivity calls from
// a simulated state, and pays or fails rewarded ads from a worker thread after their delay.
#include "engine/java/HostJavaGate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/java/AppJavaClasses.h"
#include "engine/java/JavaNatives.h"
#include "engine/runtime/Log.h"

namespace eng {
namespace {

std::string argsText(std::span<const JavaArg> args) {
    std::string out;
    for (const JavaArg& a : args) {
        if (!out.empty()) out += ", ";
        if (const int* i = std::get_if<int>(&a)) {
            out += std::to_string(*i);
        } else {
            out += '"';
            out += std::get<std::string_view>(a);
            out += '"';
        }
    }
    return out;
}

int intArg(std::span<const JavaArg> args, size_t i) {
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

}  // namespace

std::string JavaCall::text() const {
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", time);
    return classPath + "." + method + " " + signature + " (" + args + ") at " + when;
}

HostJavaGate::HostJavaGate() : HostJavaGate(HostJavaOptions{}) {}

HostJavaGate::HostJavaGate(const HostJavaOptions& options) {
    installHandlers();
    configure(options);
}

HostJavaGate::~HostJavaGate() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        stop_ = true;
    }
    workCv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::string HostJavaGate::keyOf(std::string_view classPath, std::string_view method) {
    std::string key(classPath);
    key += '.';
    key += method;
    return key;
}

void HostJavaGate::configure(const HostJavaOptions& options) {
    HostJavaOptions o = options;
    if (o.bannerHeight < 0) {
        eng::log("Host ads: banner height %d is negative; using 0", o.bannerHeight);
        o.bannerHeight = 0;
    }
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
    time_ = 0.0;
    followsClock_ = false;
    calls_.clear();
    unresolvable_.clear();
    pending_.clear();
    queue_.clear();
    ++generation_;
}

HostJavaOptions HostJavaGate::options() const {
    std::lock_guard<std::mutex> lock(mu_);
    return options_;
}

void HostJavaGate::installHandlers() {
    const std::string facade(app_java::kAdFacade);
    auto on = [this](std::string_view cls, std::string_view method, std::string_view sig, Handler h) {
        handlers_[keyOf(cls, method) + " " + std::string(sig)] = std::move(h);
    };

    on(facade, "bannerAdTop", "()V", [this](auto) {
        // A banner needs the network to load; once up it stays until hidden.
        if (state_.online) {
            state_.bannerUp = true;
            state_.bannerHeight = options_.bannerHeight;
        }
        return done();
    });
    on(facade, "hideBanner", "()V", [this](auto) {
        state_.bannerUp = false;
        state_.bannerHeight = 0;
        return done();
    });
    on(facade, "bannerHeight", "()Ljava/lang/String;",
       [this](auto) { return answerString(std::to_string(state_.bannerUp ? state_.bannerHeight : 0)); });
    on(facade, "showRectangleBanner", "(I)V", [this](std::span<const JavaArg> a) {
        state_.boxShown = true;
        state_.boxPosition = intArg(a, 0);
        return done();
    });
    on(facade, "rectangleBannerHide", "()V", [this](auto) {
        state_.boxShown = false;
        return done();
    });
    on(facade, "interstitialAd", "()V", [this](auto) {
        state_.interstitialShowing = true;
        ++state_.interstitialCount;
        return done();
    });
    on(facade, "ShowAlertAD", "()V", [this](auto) {
        state_.overlayShowing = true;
        ++state_.overlayCount;
        return done();
    });
    on(facade, "isIconLoaded", "()Ljava/lang/String;",
       [this](auto) { return answerString(state_.iconLoaded ? "YES" : "NO"); });
    on(facade, "showIconAd", "(IIII)V", [this](std::span<const JavaArg> a) {
        state_.iconLeft = intArg(a, 0);
        state_.iconTop = intArg(a, 1);
        state_.iconWidth = intArg(a, 2);
        state_.iconHeight = intArg(a, 3);
        // A zero-size box is how the game takes the icon away.
        state_.iconShown = state_.iconLoaded && state_.iconWidth > 0 && state_.iconHeight > 0;
        return done();
    });
    on(facade, "moreApps", "()V", [this](auto) {
        ++state_.moreAppsCount;
        return done();
    });
    on(facade, "RewardVideoAD", "()V", [this](auto) {
        ++state_.rewardedCount;
        state_.rewardedShowing = true;
        switch (options_.rewarded) {
            case HostJavaOptions::Rewarded::Pay:
                pending_.push_back({Answer::Pay, time_ + options_.rewardedDelay});
                break;
            case HostJavaOptions::Rewarded::Fail:
                pending_.push_back({Answer::Fail, time_ + options_.rewardedDelay});
                break;
            case HostJavaOptions::Rewarded::Never:
                break;
        }
        // Due answers go out from tick, even with no delay, so they land on a frame boundary.
        return done();
    });

    on(app_java::kActivity, "Screen_View_Name", "(Ljava/lang/String;)V", [this](std::span<const JavaArg> a) {
        state_.screenName = std::string(std::get<std::string_view>(a[0]));
        return done();
    });
    on(app_java::kConnectivity, "isConnectedToInternet", "()Z",
       [this](auto) { return answerBoolean(state_.online); });
}

JavaResult HostJavaGate::invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) {
    JavaCall call;
    std::function<void(const JavaCall&)> observer;
    JavaResult result;
    {
        std::lock_guard<std::mutex> lock(mu_);
        std::string method = keyOf(m.classPath, m.name);
        if (unresolvable_.count(method)) return {};
        auto it = handlers_.find(method + " " + std::string(m.signature));
        if (it == handlers_.end()) return {};
        result = it->second(args);
        call = {std::string(m.classPath), std::string(m.name), std::string(m.signature), argsText(args),
                time_};
        calls_.push_back(call);
        if (calls_.size() > kCallLogLimit) calls_.pop_front();
        observer = observer_;
    }
    if (observer) observer(call);
    return result;
}

void HostJavaGate::tick(float dt) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!followsClock_ && dt > 0.f && std::isfinite(dt)) time_ += dt;
    deliverDueLocked(lock);
}

void HostJavaGate::advanceTo(double gameTime) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!std::isfinite(gameTime)) return;
    if (gameTime < time_) {
        for (Pending& p : pending_) p.due -= time_ - gameTime;
    }
    time_ = gameTime;
    followsClock_ = true;
    deliverDueLocked(lock);
}

void HostJavaGate::deliverDueLocked(std::unique_lock<std::mutex>& lock) {
    releaseDueLocked();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: the answers go out here, on the frame's thread.
    while (!queue_.empty()) {
        Queued q = queue_.front();
        queue_.pop_front();
        lock.unlock();
        deliver(q.answer);
        lock.lock();
        if (q.generation == generation_) finishedLocked(q.answer);
    }
#else
    // The answers come from the worker; the frame waits for them so a run replays the same
    // way every time. A listener stuck past the bound is left to finish on its own.
    if (!idleCv_.wait_for(lock, std::chrono::seconds(2), [this] { return queue_.empty() && !inFlight_; }) &&
        !warnedStuck_) {
        warnedStuck_ = true;
        eng::log("Host ads: a rewarded-ad call-back is taking more than 2 s; the game goes on");
    }
#endif
}

void HostJavaGate::releaseDueLocked() {
    bool any = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= time_ + 1e-9) {
            queue_.push_back({it->answer, generation_});
            it = pending_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)any;  // no worker to wake: the frame's thread delivers them
#else
    if (any && !worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    if (any) workCv_.notify_all();
#endif
}

void HostJavaGate::workerLoop() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
        workCv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Queued q = queue_.front();
        queue_.pop_front();
        if (q.generation != generation_) continue;  // dropped by configure
        inFlight_ = true;
        lock.unlock();
        deliver(q.answer);
        lock.lock();
        if (q.generation == generation_) finishedLocked(q.answer);
        inFlight_ = false;
        idleCv_.notify_all();
    }
}

void HostJavaGate::finishedLocked(Answer answer) {
    if (answer == Answer::Pay) {
        ++state_.rewardedPaid;
    } else {
        ++state_.rewardedFailed;
    }
    if (pending_.empty() && queue_.empty()) state_.rewardedShowing = false;
}

void HostJavaGate::deliver(Answer answer) {
    // Outside the lock: the game's listener may call straight back into this gate.
    if (answer == Answer::Pay) {
        callJavaNative(app_java::kRewardedAd, "PelorinOnRewardADLoaded");
        callJavaNative(app_java::kRewardedAd, "PelorinOnUserEarnedReward");
    } else {
        callJavaNative(app_java::kRewardedAd, "PelorinOnRewardAdFailedToLoad");
    }
}

bool HostJavaGate::waitForAnswers(double seconds) {
    std::unique_lock<std::mutex> lock(mu_);
    return idleCv_.wait_for(lock, std::chrono::duration<double>(seconds),
                            [this] { return queue_.empty() && !inFlight_; });
}

double HostJavaGate::gameTime() const {
    std::lock_guard<std::mutex> lock(mu_);
    return time_;
}

void HostJavaGate::setOnline(bool online) {
    std::lock_guard<std::mutex> lock(mu_);
    state_.online = online;
    if (online) state_.iconLoaded = true;
}

void HostJavaGate::setBannerHeight(int height) {
    std::lock_guard<std::mutex> lock(mu_);
    options_.bannerHeight = height < 0 ? 0 : height;
    if (state_.bannerUp) state_.bannerHeight = options_.bannerHeight;
}

void HostJavaGate::setRewarded(HostJavaOptions::Rewarded mode, float delay) {
    std::lock_guard<std::mutex> lock(mu_);
    options_.rewarded = mode;
    options_.rewardedDelay = (delay >= 0.f && std::isfinite(delay)) ? delay : 0.f;
}

void HostJavaGate::setIconLoaded(bool loaded) {
    std::lock_guard<std::mutex> lock(mu_);
    state_.iconLoaded = loaded;
    if (!loaded) state_.iconShown = false;
}

void HostJavaGate::setResolvable(std::string_view classPath, std::string_view method, bool resolvable) {
    std::lock_guard<std::mutex> lock(mu_);
    if (resolvable) {
        unresolvable_.erase(keyOf(classPath, method));
    } else {
        unresolvable_.insert(keyOf(classPath, method));
    }
}

void HostJavaGate::dismissFullScreenAds() {
    std::lock_guard<std::mutex> lock(mu_);
    state_.interstitialShowing = false;
    state_.overlayShowing = false;
    state_.rewardedShowing = false;
    pending_.clear();
}

HostAdState HostJavaGate::state() const {
    std::lock_guard<std::mutex> lock(mu_);
    HostAdState s = state_;
    if (!pending_.empty()) {
        double next = pending_.front().due;
        for (const Pending& p : pending_) next = std::min(next, p.due);
        s.rewardedRemaining = static_cast<float>(next - time_);
    } else {
        s.rewardedRemaining = s.rewardedShowing && queue_.empty() && !inFlight_ ? -1.f : 0.f;
    }
    return s;
}

std::vector<JavaCall> HostJavaGate::calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return {calls_.begin(), calls_.end()};
}

std::vector<JavaCall> HostJavaGate::callsTo(std::string_view method) const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

void HostJavaGate::clearCalls() {
    std::lock_guard<std::mutex> lock(mu_);
    calls_.clear();
}

void HostJavaGate::setCallObserver(std::function<void(const JavaCall&)> observer) {
    std::lock_guard<std::mutex> lock(mu_);
    observer_ = std::move(observer);
}

HostJavaGate& hostJavaGate() {
    static HostJavaGate gate;
    return gate;
}

void installHostJavaGate(const HostJavaOptions& options) {
    hostJavaGate().configure(options);
    setJavaGate(&hostJavaGate());
}

}  // namespace eng
