// The in-process stand-in for the Java side, used where no JVM runs (desktop, web, headless): a
// registry of static Java methods that the game fills with handlers, a log of every call it
// answered, a game clock, and native call-backs that the Java side makes later from a worker
// thread, as an SDK's own threads do on a phone. What the methods do is the game's business.
//
// Later call-backs fall due on game time (advanceTo / tick). The call that makes one due waits
// until the worker has delivered it, so a headless run replays the same way every time.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaGate.h"

namespace eng {

// One call the host answered.
struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::string args;   // "12, 34, 56, 78"; strings quoted: "\"LevelScreen\""
    double time = 0.0;  // game time of the call, in seconds

    // "com/example/Ads.showIconAd (IIII)V (12, 34, 56, 78) at 3.50"
    std::string text() const;
};

// A static native of a Java class, as the registry in JavaNatives knows it.
struct JavaNativeRef {
    std::string classPath;
    std::string name;
};

class HostJavaGate final : public JavaGate {
public:
    // Answers one call; the arguments already fit the method's signature. Runs on the calling
    // thread, outside the gate's lock, so it may call back into the gate.
    using Handler = std::function<JavaResult(std::span<const JavaArg>)>;

    HostJavaGate();
    ~HostJavaGate() override;
    HostJavaGate(const HostJavaGate&) = delete;
    HostJavaGate& operator=(const HostJavaGate&) = delete;

    // Answers `method` (class path, name and signature) with `handler` from now on, replacing an
    // earlier handler of the same method. Methods never defined are unresolved.
    void define(const JavaMethod& method, Handler handler);
    // Forgets every method of `classPath`.
    void undefineClass(std::string_view classPath);

    // A fresh start: call log, unresolvable switches and pending call-backs dropped, game time 0.
    // The defined methods stay.
    void reset();

    // Move game time on; call-backs that fall due are delivered (by the worker) before they
    // return. Going back in time (a new engine's clock) keeps the time left on pending ones.
    void advanceTo(double gameTime) override;
    void tick(float dt) override;
    double gameTime() const;

    // Makes a method unresolvable (as if the app's Java side lacked it), or resolvable again.
    void setResolvable(std::string_view classPath, std::string_view method, bool resolvable);

    // After `delay` seconds of game time, calls `natives` in order from a worker thread (through
    // the native registry, as the JVM would), then `done` on that thread. Dropped, uncalled, by
    // reset() and dropPending() while not yet due. A negative or unusable delay counts as 0.
    void callNativesLater(double delay, std::vector<JavaNativeRef> natives, std::function<void()> done = {});
    // Drops every call-back not yet due.
    void dropPending();
    // Game seconds until the next pending call-back falls due; none when nothing is pending.
    std::optional<double> nextDueIn() const;
    // Whether a call-back is due and not yet delivered (queued or running on the worker).
    bool isDelivering() const;
    // Waits until every call-back already due has been delivered; false if that took longer
    // than `seconds` of real time (a stuck listener).
    bool waitForAnswers(double seconds = 10.0);

    // The answered calls, oldest first (the most recent 20000).
    std::vector<JavaCall> calls() const;
    std::vector<JavaCall> callsTo(std::string_view method) const;
    void clearCalls();
    // Whether answered calls are kept in the log (on at construction). Switching it off drops
    // the log; the observer hears every call either way.
    void setRecording(bool on);
    bool isRecording() const;
    // Called on the calling thread after each answered call (for --trace).
    void setCallObserver(std::function<void(const JavaCall&)> observer);

protected:
    JavaResult invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) override;

private:
    struct Later {
        std::vector<JavaNativeRef> natives;
        std::function<void()> done;
        double due = 0.0;
        unsigned generation = 0;
    };
    // A frame makes a few calls; this keeps well over a minute of them without growing for ever.
    static constexpr size_t kCallLogLimit = 20000;

    void releaseDueLocked();
    void deliverDueLocked(std::unique_lock<std::mutex>& lock);
    void workerLoop();
    static void deliver(const Later& later);
    static std::string keyOf(std::string_view classPath, std::string_view method);

    mutable std::mutex mu_;
    std::condition_variable workCv_, idleCv_;
    double time_ = 0.0;
    std::deque<JavaCall> calls_;  // the last kCallLogLimit calls, while recording
    bool recording_ = true;
    std::function<void(const JavaCall&)> observer_;
    // "class.method signature" → handler (shared so a call can run it outside the lock).
    std::map<std::string, std::shared_ptr<const Handler>, std::less<>> handlers_;
    std::set<std::string, std::less<>> unresolvable_;  // "class.method"
    std::deque<Later> pending_;                        // requested, not yet due
    std::deque<Later> queue_;                          // due, waiting for the worker
    unsigned generation_ = 0;
    bool inFlight_ = false;
    bool stop_ = false;
    // Unused where there is no worker thread (the browser).
    [[maybe_unused]] bool warnedStuck_ = false;
    bool followsClock_ = false;  // advanceTo has been called since reset
    std::thread worker_;
};

// The process-wide host gate: the current Java gate while no other is set. The game fills it.
HostJavaGate& hostJavaGate();

}  // namespace eng
