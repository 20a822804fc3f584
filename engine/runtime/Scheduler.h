// Timers and per-frame update call-backs keyed by (target, key). Timers of a target are paused
// while the target is not in the running scene. Time is accumulated in double precision, and a
// timer whose due time is within 1e-4 s of the clock fires, so 0.1 s timers on a 1/60 s clock
// fire on the 6th frame, not the 7th.
#pragma once

#include <functional>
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
    size_t timerCount() const;
    // Drops every timer and update call-back (engine shutdown).
    void clear();
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

private:
    struct Timer;
    struct Update;
    std::vector<Timer*> timers_;
    std::vector<Update*> updates_;
    bool updating_ = false;
    void purge();
};

}  // namespace eng
