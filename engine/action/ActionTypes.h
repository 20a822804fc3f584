// The action kinds behind the act:: factories (engine-internal).
#pragma once

#include "engine/action/Action.h"

namespace eng::detail {

// Actions that finish within a time span. Progress is kept in double precision; a span is over
// once its elapsed time is within kTimeEpsilon of its length, so chains built of 1/60 s frames
// end on the frame a timer of the same length fires.
class IntervalAction : public Action {
public:
    static constexpr double kTimeEpsilon = 1e-5;
    explicit IntervalAction(float duration) : duration_(duration < 0.f ? 0.f : duration) {}
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    // Applies the state at progress t in 0..1 (t may overshoot with easing).
    virtual void update(float t) = 0;

protected:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Actions with no length: they fire once when stepped and hand on the whole frame.
class InstantAction : public Action {
public:
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return 0.f; }
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

}  // namespace eng::detail
