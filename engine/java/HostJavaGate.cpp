// The host stand-in for the Java side: defined methods answered in process, a call log, and
// native call-backs delivered from a worker thread once their game time has come.
#include "engine/java/HostJavaGate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/java/JavaNatives.h"

namespace eng {
namespace {

// Call-backs asked for with callNativesLater wait in pending_ until tick or advanceTo moves time_
// far enough, then pass to queue_, from which a worker thread runs them, or the frame's own thread
// in a browser build without threads. In the other direction, invoke looks up a handler by class,
// method and signature, runs it, then logs the call and tells the observer. One mutex, mu_, guards
// the shared state and is released around handlers, the observer and call-backs, since these may
// use the gate again. Methods whose names end in Locked expect the caller to hold it.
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

}  // namespace

std::string JavaCall::text() const {
    char when[32];
    // snprintf cuts the text to the buffer, so a huge time is shortened rather than written past
    // the end.
    std::snprintf(when, sizeof when, "%.2f", time);
    return classPath + "." + method + " " + signature + " (" + args + ") at " + when;
}

HostJavaGate::HostJavaGate() = default;

HostJavaGate::~HostJavaGate() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        // Set under the lock, so the worker cannot check its wait condition, miss the change and
        // then sleep through the notify.
        stop_ = true;
    }
    workCv_.notify_all();
    // There is no thread to join if no call-back ever fell due. Otherwise the join waits for a
    // call-back that is still running; queued ones are not run, because the worker tests stop_
    // first.
    if (worker_.joinable()) worker_.join();
}

std::string HostJavaGate::keyOf(std::string_view classPath, std::string_view method) {
    std::string key(classPath);
    key += '.';
    key += method;
    return key;
}

void HostJavaGate::define(const JavaMethod& method, Handler handler) {
    std::lock_guard<std::mutex> lock(mu_);
    // The signature is part of the key, so overloads have separate handlers, as in
    // "com/example/Ads.show (I)V". Replacing an entry does not disturb a call in progress, which
    // holds its own shared_ptr to the old handler.
    handlers_[keyOf(method.classPath, method.name) + " " + std::string(method.signature)] =
        std::make_shared<const Handler>(std::move(handler));
}

void HostJavaGate::undefineClass(std::string_view classPath) {
    std::lock_guard<std::mutex> lock(mu_);
    // The dot ends the class name, so removing "com/Ads" leaves "com/AdsExtra.show ()V" in place.
    const std::string prefix = std::string(classPath) + ".";
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first.rfind(prefix, 0) == 0; });
}

void HostJavaGate::reset() {
    std::lock_guard<std::mutex> lock(mu_);
    time_ = 0.0;
    // Lets tick move time again until the next advanceTo.
    followsClock_ = false;
    calls_.clear();
    unresolvable_.clear();
    pending_.clear();
    // Call-backs already due but not yet started are dropped too; one that is running carries on.
    queue_.clear();
    ++generation_;
}

JavaResult HostJavaGate::invoke(const JavaMethod& m, std::span<const JavaArg> args, JavaReturn ret) {
    std::shared_ptr<const Handler> handler;
    double when = 0.0;
    {
        std::lock_guard<std::mutex> lock(mu_);
        const std::string method = keyOf(m.classPath, m.name);
        // Tested before the handler lookup, so a method switched off stays unresolved even when it
        // is defined. Unresolved calls return here and reach neither the log nor the observer.
        if (unresolvable_.count(method)) return {};
        auto it = handlers_.find(method + " " + std::string(m.signature));
        if (it == handlers_.end()) return {};
        handler = it->second;
        // The time is taken before the handler runs, so the log shows when the call was made even
        // if the handler moves the clock.
        when = time_;
    }
    // Outside the lock: a handler may ask for later call-backs or query the gate.
    JavaResult result = (*handler)(args);
    result.resolved = true;
    JavaCall call{std::string(m.classPath), std::string(m.name), std::string(m.signature), argsText(args),
                  when};
    std::function<void(const JavaCall&)> observer;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (recording_) {
            // Logged after the handler returns, so calls that the handler itself makes through the
            // gate come earlier in the log.
            calls_.push_back(call);
            if (calls_.size() > kCallLogLimit) calls_.pop_front();
        }
        observer = observer_;
    }
    if (observer) observer(call);
    return result;
}

void HostJavaGate::tick(float dt) {
    std::unique_lock<std::mutex> lock(mu_);
    // A zero, negative or non-finite step leaves the time alone, but call-backs already due are
    // still delivered below.
    if (!followsClock_ && dt > 0.f && std::isfinite(dt)) time_ += dt;
    deliverDueLocked(lock);
}

void HostJavaGate::advanceTo(double gameTime) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!std::isfinite(gameTime)) return;
    if (gameTime < time_) {
        // Must run while time_ still holds the old value. Going from 10 back to 3 moves a
        // call-back due at 12 to 5, so it still has 2 seconds left.
        for (Later& p : pending_) p.due -= time_ - gameTime;
    }
    time_ = gameTime;
    followsClock_ = true;
    deliverDueLocked(lock);
}

void HostJavaGate::callNativesLater(double delay, std::vector<JavaNativeRef> natives,
                                    std::function<void()> done) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also becomes
    // 0.
    if (!(delay >= 0.0) || !std::isfinite(delay)) delay = 0.0;
    std::lock_guard<std::mutex> lock(mu_);
    // Due ones go out from the next tick, even with no delay, so they land on a frame boundary.
    pending_.push_back({std::move(natives), std::move(done), time_ + delay, generation_});
}

void HostJavaGate::dropPending() {
    std::lock_guard<std::mutex> lock(mu_);
    // Entries already moved to queue_ are still delivered.
    pending_.clear();
}

std::optional<double> HostJavaGate::nextDueIn() const {
    std::lock_guard<std::mutex> lock(mu_);
    if (pending_.empty()) return std::nullopt;
    double next = pending_.front().due;
    // pending_ is kept in the order of the requests, not of their due times, so the whole list is
    // searched.
    for (const Later& p : pending_) next = std::min(next, p.due);
    return next - time_;
}

bool HostJavaGate::isDelivering() const {
    std::lock_guard<std::mutex> lock(mu_);
    return !queue_.empty() || inFlight_;
}

void HostJavaGate::deliverDueLocked(std::unique_lock<std::mutex>& lock) {
    releaseDueLocked();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: the call-backs go out here, on the frame's thread.
    while (!queue_.empty()) {
        // Taken off the queue before the lock is released, so the entry cannot be delivered twice.
        // inFlight_ keeps isDelivering true while it runs.
        Later later = std::move(queue_.front());
        queue_.pop_front();
        inFlight_ = true;
        lock.unlock();
        deliver(later);
        lock.lock();
        inFlight_ = false;
    }
#else
    // The call-backs come from the worker; the frame waits for them so a run replays the same
    // way every time. A listener stuck past the bound is left to finish on its own.
    if (!idleCv_.wait_for(lock, std::chrono::seconds(2), [this] { return queue_.empty() && !inFlight_; }) &&
        !warnedStuck_) {
        // Not cleared by reset, so the warning appears at most once per gate.
        warnedStuck_ = true;
        log("Host Java: a native call-back is taking more than 2 s; the game goes on");
    }
#endif
}

void HostJavaGate::releaseDueLocked() {
    bool any = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance absorbs rounding in the time sums: at 0.9999999999 a call-back due
        // at 1.0 is released. Entries that fall due together keep the order in which they were
        // requested.
        if (it->due <= time_ + 1e-9) {
            queue_.push_back(std::move(*it));
            it = pending_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)any;  // no worker to wake: the frame's thread delivers them
#else
    // The worker starts with the first call-back that falls due. The caller still holds mu_, so
    // the new thread blocks until the caller's wait releases it.
    if (any && !worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    if (any) workCv_.notify_all();
#endif
}

void HostJavaGate::workerLoop() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
        workCv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Later later = std::move(queue_.front());
        queue_.pop_front();
        if (later.generation != generation_) continue;  // dropped by reset
        inFlight_ = true;
        lock.unlock();
        deliver(later);
        lock.lock();
        inFlight_ = false;
        // Both the frame and waitForAnswers may be waiting; each checks the queue again, so a
        // wake-up with entries left does no harm.
        idleCv_.notify_all();
    }
}

void HostJavaGate::deliver(const Later& later) {
    // Outside the lock: the game's listener may call straight back into this gate.
    for (const JavaNativeRef& n : later.natives) callJavaNative(n.classPath, n.name);
    // Runs even if some of the natives were not registered, since the results of callJavaNative
    // are not used.
    if (later.done) later.done();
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

void HostJavaGate::setResolvable(std::string_view classPath, std::string_view method, bool resolvable) {
    std::lock_guard<std::mutex> lock(mu_);
    if (resolvable) {
        // The key has no signature, so the switch covers all overloads of the method.
        unresolvable_.erase(keyOf(classPath, method));
    } else {
        unresolvable_.insert(keyOf(classPath, method));
    }
}

std::vector<JavaCall> HostJavaGate::calls() const {
    std::lock_guard<std::mutex> lock(mu_);
    return {calls_.begin(), calls_.end()};
}

std::vector<JavaCall> HostJavaGate::callsTo(std::string_view method) const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_) {
        // Compares the method name alone, so calls to same-named methods of other classes are
        // included.
        if (c.method == method) out.push_back(c);
    }
    return out;
}

void HostJavaGate::setRecording(bool on) {
    std::lock_guard<std::mutex> lock(mu_);
    recording_ = on;
    // Swapping with a temporary gives up the log's memory as well as its entries.
    if (!on) std::deque<JavaCall>().swap(calls_);
}

bool HostJavaGate::isRecording() const {
    std::lock_guard<std::mutex> lock(mu_);
    return recording_;
}

void HostJavaGate::clearCalls() {
    std::lock_guard<std::mutex> lock(mu_);
    calls_.clear();
}

void HostJavaGate::setCallObserver(std::function<void(const JavaCall&)> observer) {
    std::lock_guard<std::mutex> lock(mu_);
    // An empty function switches observing off. A call that has already copied the old observer
    // still reports to it.
    observer_ = std::move(observer);
}

HostJavaGate& hostJavaGate() {
    static HostJavaGate gate;
    return gate;
}

}  // namespace eng
