// Timers and per-frame update call-backs keyed by (target, key). Timers of a target are paused
// while the target is not in the running scene. Time is accumulated in double precision, and a
// timer whose due time is within 1e-4 s of the clock fires, so 0.1 s timers on a 1/60 s clock
// fire on the 6th frame, not the 7th.
//
// Every entry starts counting in the frame after the one it was made in, wherever it was made
// (a touch handler, an action call-back, an update or a timer): scheduleOnce(1 s) fires on the
// 60th frame after it. Entries are stamped with the frame number of the director's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    void schedule(Callback cb, Node* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Runs update call-backs (in order of registration), then timers.
    void update(float dt);
    // The number of the frame being run (the director's frame count). Without one the scheduler
    // counts its own passes, so a standalone scheduler keeps the same rule.
    void setFrameClock(const uint64_t* frames) { clock_ = frames; }
    size_t timerCount() const;
    // Drops every timer and update call-back (engine shutdown).
    void clear();
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

private:
    struct Timer;
    struct Update;
    uint64_t frameNow() const { return clock_ ? *clock_ : passes_; }
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    const uint64_t* clock_ = nullptr;
    uint64_t passes_ = 0;
    bool updating_ = false;
    void purge();
};

}  // namespace eng
