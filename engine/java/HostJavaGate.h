// The in-process stand-in for the app's Java classes, used on desktop, web and headless runs: a
// simulated ad SDK (top banner, box banner, icon, interstitial, overlay, more-apps, rewarded ad),
// a connectivity switch and the activity's screen-name call. It keeps a log of every call it
// answered and shows its simulated state so a backend can draw placeholder ads.
//
// Rewarded ads answer after a delay of game time (advanceTo / tick) from a worker thread,
// through the natives registered in JavaNatives, as the SDK's own threads do on a phone. The
// call that makes an answer due waits until the worker has delivered it, so a headless run
// replays the same way every time.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/HostJavaOptions.h"
#include "engine/java/JavaGate.h"

namespace eng {

// One call the host answered.
struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::string args;   // "12, 34, 56, 78"; strings quoted: "\"LevelScreen\""
    double time = 0.0;  // game time of the call, in seconds

    // "com/rougeline/ads/Pelorin.showIconAd (IIII)V (12, 34, 56, 78) at 3.50"
    std::string text() const;
};

// What the simulated SDK shows right now.
struct HostAdState {
    bool online = true;
    bool bannerUp = false;
    int bannerHeight = 0;  // what "bannerHeight" reports, in design units (0 while down)
    bool boxShown = false;
    int boxPosition = 0;
    bool iconLoaded = false;
    bool iconShown = false;
    int iconLeft = 0, iconTop = 0, iconWidth = 0, iconHeight = 0;  // device pixels, origin top-left
    bool interstitialShowing = false;
    int interstitialCount = 0;
    bool overlayShowing = false;
    int overlayCount = 0;
    bool rewardedShowing = false;
    int rewardedCount = 0;
    // Game seconds until the showing rewarded ad answers; negative when it never will.
    float rewardedRemaining = 0.f;
    int rewardedPaid = 0;
    int rewardedFailed = 0;
    int moreAppsCount = 0;
    std::string screenName;  // the last "Screen_View_Name"
};

class HostJavaGate final : public JavaGate {
public:
    HostJavaGate();
    explicit HostJavaGate(const HostJavaOptions& options);
    ~HostJavaGate() override;
    HostJavaGate(const HostJavaGate&) = delete;
    HostJavaGate& operator=(const HostJavaGate&) = delete;

    // A fresh start with these settings: every ad down, counts, call log and pending rewarded
    // answers dropped, game time 0. A negative banner height or delay is taken as 0 (logged).
    void configure(const HostJavaOptions& options);
    HostJavaOptions options() const;

    // Move game time on; answers that fall due are delivered (by the worker) before they return.
    // Going back in time (a new engine's clock) keeps the time left on pending answers.
    void advanceTo(double gameTime) override;
    void tick(float dt) override;
    double gameTime() const;

    // Switches for tests and the desktop backend.
    void setOnline(bool online);
    void setBannerHeight(int height);
    void setRewarded(HostJavaOptions::Rewarded mode, float delay);
    void setIconLoaded(bool loaded);
    // Makes a method unresolvable (as if the app's Java side lacked it), or resolvable again.
    void setResolvable(std::string_view classPath, std::string_view method, bool resolvable);
    // The player closes the interstitial, overlay and rewarded ad; a reward not yet paid is lost.
    void dismissFullScreenAds();

    HostAdState state() const;
    // The answered calls, oldest first (the most recent 20000).
    std::vector<JavaCall> calls() const;
    std::vector<JavaCall> callsTo(std::string_view method) const;
    void clearCalls();
    // Called on the calling thread after each answered call (for --trace).
    void setCallObserver(std::function<void(const JavaCall&)> observer);

    // Waits until every rewarded answer already due has been delivered; false if that took
    // longer than `seconds` of real time (a stuck listener).
    bool waitForAnswers(double seconds = 10.0);

protected:
    JavaResult invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) override;

private:
    enum class Answer { Pay, Fail };
    struct Pending {
        Answer answer;
        double due;
    };
    struct Queued {
        Answer answer;
        unsigned generation;
    };
    using Handler = std::function<JavaResult(std::span<const JavaArg>)>;
    // A frame makes a few calls; this keeps well over a minute of them without growing for ever.
    static constexpr size_t kCallLogLimit = 20000;

    void installHandlers();
    void releaseDueLocked();
    void deliverDueLocked(std::unique_lock<std::mutex>& lock);
    void workerLoop();
    void deliver(Answer answer);
    void finishedLocked(Answer answer);
    static std::string keyOf(std::string_view classPath, std::string_view method);

    mutable std::mutex mu_;
    std::condition_variable workCv_, idleCv_;
    HostJavaOptions options_;
    HostAdState state_;
    double time_ = 0.0;
    std::deque<JavaCall> calls_;  // the last kCallLogLimit calls
    std::function<void(const JavaCall&)> observer_;
    std::map<std::string, Handler, std::less<>> handlers_;  // "class.method signature"
    std::set<std::string, std::less<>> unresolvable_;       // "class.method"
    std::deque<Pending> pending_;                           // requested, not yet due
    std::deque<Queued> queue_;                              // due, waiting for the worker
    unsigned generation_ = 0;
    bool inFlight_ = false;
    bool stop_ = false;
    [[maybe_unused]] bool warnedStuck_ = false;
    bool followsClock_ = false;  // advanceTo has been called since configure
    std::thread worker_;
};

// The process-wide host gate (default settings until configured).
HostJavaGate& hostJavaGate();

}  // namespace eng
