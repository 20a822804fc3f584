// Timers and per-frame update call-backs. Entries changed from inside a call-back are only
// marked; the lists are swept after the frame's pass, so a call-back may unschedule itself,
// reschedule its key or remove its node.
#include "engine/action/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// A timer is due once the clock is within this of its due time (float frame steps).
constexpr double kDueEpsilon = 1e-4;
}  // namespace

struct Scheduler::Timer {
    Callback cb;
    Node* target = nullptr;
    std::string key;
    double interval = 0.0;
    double first = 0.0;  // due time of the first call
    double elapsed = 0.0;
    double lastFire = 0.0;
    unsigned repeat = 0;
    uint64_t fired = 0;
    uint64_t madeIn = 0;  // frame it was scheduled in: it counts from the next one
    bool paused = false;
    bool removed = false;
};

struct Scheduler::Update {
    Node* target = nullptr;
    uint64_t madeIn = 0;
    bool paused = false;
    bool removed = false;
};

void Scheduler::schedule(Callback cb, Node* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!cb) return;
    // Rescheduling a key replaces the timer.
    unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->cb = std::move(cb);
    t->target = target;
    t->key = key;
    t->interval = interval < 0.f ? 0.0 : double(interval);
    t->first = delay > 0.f ? double(delay) : t->interval;
    t->repeat = repeat;
    t->paused = paused;
    t->madeIn = frameNow();
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_) {
        if (t->removed || t->target != target || t->key != key) continue;
        t->removed = true;
    }
    if (!updating_) purge();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->removed = true;
    for (auto& u : updates_)
        if (u->target == target) u->removed = true;
    if (!updating_) purge();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::unique_ptr<Timer>& t) {
        return !t->removed && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (auto& u : updates_)
        if (!u->removed && u->target == target) return;
    auto u = std::make_unique<Update>();
    u->target = target;
    u->paused = paused;
    u->madeIn = frameNow();
    updates_.push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u->target == target) u->removed = true;
    if (!updating_) purge();
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    for (auto& u : updates_)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    for (auto& u : updates_)
        if (u->target == target) u->paused = false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    if (!clock_) ++passes_;
    const uint64_t now = frameNow();
    // Per-frame update call-backs, in order of registration. Entries are reached by index and
    // raw pointer: call-backs may add entries (the vector may grow) but never free one mid-pass.
    const size_t nu = updates_.size();
    for (size_t i = 0; i < nu; ++i) {
        Update* u = updates_[i].get();
        if (u->removed || u->paused || u->madeIn >= now || !u->target) continue;
        Ref<Node> keep(u->target);
        u->target->update(dt);
    }
    const size_t nt = timers_.size();
    for (size_t i = 0; i < nt; ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->paused || t->madeIn >= now) continue;
        t->elapsed += dt;
        Ref<Node> keep(t->target);
        // Catch up if a long frame passed several due times (at most one call per frame for
        // timers without an interval).
        for (;;) {
            const double due = t->first + t->interval * double(t->fired);
            if (t->removed || t->paused || t->elapsed + kDueEpsilon < due) break;
            const float since = static_cast<float>(t->elapsed - t->lastFire);
            t->lastFire = t->elapsed;
            ++t->fired;
            const bool last = t->repeat != kRepeatForever && t->fired > uint64_t(t->repeat);
            if (last) t->removed = true;
            // Copy: the call-back may reschedule its own key, which replaces this timer.
            Callback cb = t->cb;
            cb(since);
            if (last || t->interval <= 0.0) break;
        }
    }
    updating_ = false;
    purge();
}

void Scheduler::purge() {
    auto isRemoved = [](const auto& entry) { return entry->removed; };
    if (std::none_of(timers_.begin(), timers_.end(), isRemoved) &&
        std::none_of(updates_.begin(), updates_.end(), isRemoved))
        return;
    // Call-backs may own nodes whose destructors come back here: take the dead entries out of
    // the lists first and free them once the lists are consistent.
    const auto live = std::stable_partition(timers_.begin(), timers_.end(),
                                            [](const std::unique_ptr<Timer>& t) { return !t->removed; });
    std::vector<std::unique_ptr<Timer>> deadTimers(std::make_move_iterator(live),
                                                   std::make_move_iterator(timers_.end()));
    timers_.erase(live, timers_.end());
    std::erase_if(updates_, isRemoved);
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(),
                                             [](const std::unique_ptr<Timer>& t) { return !t->removed; }));
}

void Scheduler::clear() {
    std::vector<std::unique_ptr<Timer>> timers;
    timers.swap(timers_);
    std::vector<std::unique_ptr<Update>> updates;
    updates.swap(updates_);
    // `updates`, then `timers` (whose call-backs may hold nodes), are freed on return.
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    clear();
}

}  // namespace eng
