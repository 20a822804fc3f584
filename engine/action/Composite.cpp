// Composite actions (sequence, together, repeat, repeat forever) and back easing. Composites
// hand the unused part of a frame on to the next child, so instant children fire the moment
// the chain reaches them. A composite stops stepping as soon as it has been stopped (for
// instance by a call-back that stops its node's actions or removes the node).
#include <algorithm>

#include "engine/action/ActionTypes.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

using detail::IntervalAction;

class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionRef> a) : actions_(std::move(a)) {
        std::erase_if(actions_, [](const ActionRef& r) { return !r; });
        for (auto& r : actions_) duration_ += r->getDuration();
    }
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        childStarted_ = false;
    }
    float step(float dt) override {
        while (index_ < actions_.size()) {
            Node* t = target_;
            if (!t) return 0.f;
            // Keep the child alive even if a call-back drops the chain.
            ActionRef cur = actions_[index_];
            if (!childStarted_) {
                cur->start(t);
                childStarted_ = true;
            }
            const float left = cur->step(dt);
            if (!target_) return 0.f;  // stopped from inside the child
            if (!cur->isDone()) return 0.f;
            ++index_;
            childStarted_ = false;
            dt = left;
        }
        return dt;
    }
    bool isDone() const override { return index_ >= actions_.size(); }
    float getDuration() const override { return duration_; }
    void stop() override {
        if (childStarted_ && index_ < actions_.size()) actions_[index_]->stop();
        Action::stop();
    }

private:
    std::vector<ActionRef> actions_;
    size_t index_ = 0;
    bool childStarted_ = false;
    float duration_ = 0.f;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionRef> a) : actions_(std::move(a)) {
        std::erase_if(actions_, [](const ActionRef& r) { return !r; });
        for (auto& r : actions_) duration_ = std::max(duration_, r->getDuration());
    }
    void start(Node* t) override {
        Action::start(t);
        for (auto& a : actions_) a->start(t);
        done_ = actions_.empty();
    }
    float step(float dt) override {
        if (done_) return dt;
        float left = dt;
        bool allDone = true;
        for (size_t i = 0; i < actions_.size(); ++i) {
            if (!target_) return 0.f;
            ActionRef a = actions_[i];
            if (a->isDone()) continue;
            left = std::min(left, a->step(dt));
            if (!target_) return 0.f;
            if (!a->isDone()) allDone = false;
        }
        done_ = allDone;
        return done_ ? left : 0.f;
    }
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    void stop() override {
        for (auto& a : actions_)
            if (!a->isDone()) a->stop();
        Action::stop();
    }

private:
    std::vector<ActionRef> actions_;
    float duration_ = 0.f;
    bool done_ = false;
};

// Repeats `inner` `times` times (kForever: without end). A zero-length inner action runs at
// most once per frame, so an endless repeat of instants cannot hang the frame.
class Repeat : public Action {
public:
    static constexpr uint64_t kForever = ~uint64_t(0);
    Repeat(ActionRef inner, uint64_t times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        innerStarted_ = false;
        done_ = !inner_ || times_ == 0;
    }
    float step(float dt) override {
        if (done_) return dt;
        ActionRef inner = inner_;
        unsigned zeroPasses = 0;
        const unsigned maxZeroPasses = times_ == kForever ? 1u : 1024u;
        for (;;) {
            Node* t = target_;
            if (!t) return 0.f;
            if (!innerStarted_) {
                inner->start(t);
                innerStarted_ = true;
            }
            const float before = dt;
            const float left = inner->step(dt);
            if (!target_) return 0.f;
            if (!inner->isDone()) return 0.f;
            innerStarted_ = false;
            if (times_ != kForever && ++count_ >= times_) {
                done_ = true;
                return left;
            }
            // A pass that used no time: after a few, wait for the next frame.
            if (left >= before && ++zeroPasses >= maxZeroPasses) return 0.f;
            dt = left;
        }
    }
    bool isDone() const override { return done_; }
    float getDuration() const override {
        if (!inner_ || times_ == kForever) return inner_ ? 1e30f : 0.f;
        return inner_->getDuration() * static_cast<float>(times_);
    }
    void stop() override {
        if (innerStarted_ && inner_) inner_->stop();
        Action::stop();
    }

private:
    ActionRef inner_;
    uint64_t times_;
    uint64_t count_ = 0;
    bool innerStarted_ = false;
    bool done_ = false;
};

// Eases an interval action by mapping its progress through a curve. For composites (which can
// only move forward) the eased time is handed on as a forward step.
class Ease : public Action {
public:
    Ease(ActionRef inner, float (*curve)(float)) : inner_(std::move(inner)), curve_(curve) {
        interval_ = dynamic_cast<IntervalAction*>(inner_.get());
    }
    void start(Node* t) override {
        Action::start(t);
        elapsed_ = 0.0;
        lastEased_ = 0.f;
        done_ = !inner_;
        if (inner_) inner_->start(t);
    }
    float step(float dt) override {
        if (done_) return dt;
        const float d = inner_->getDuration();
        elapsed_ += dt;
        const bool finished = d <= 0.f || elapsed_ + IntervalAction::kTimeEpsilon >= d;
        const float t = finished ? 1.f : static_cast<float>(elapsed_ / d);
        const float eased = finished ? 1.f : curve_(t);
        if (interval_) {
            interval_->update(eased);
        } else {
            const float forward = (eased - lastEased_) * d;
            if (forward > 0.f) inner_->step(forward);
            lastEased_ = std::max(lastEased_, eased);
            if (finished && !inner_->isDone()) inner_->step(d);
        }
        if (!target_) return 0.f;
        if (!finished) return 0.f;
        done_ = true;
        const double left = elapsed_ - d;
        return left > 0.0 ? static_cast<float>(left) : 0.f;
    }
    bool isDone() const override { return done_; }
    float getDuration() const override { return inner_ ? inner_->getDuration() : 0.f; }
    void stop() override {
        if (inner_) inner_->stop();
        Action::stop();
    }

private:
    ActionRef inner_;
    IntervalAction* interval_ = nullptr;
    float (*curve_)(float);
    double elapsed_ = 0.0;
    float lastEased_ = 0.f;
    bool done_ = false;
};

constexpr float kOvershoot = 1.70158f;

}  // namespace

namespace act {

float backIn(float t) {
    return t * t * ((kOvershoot + 1.f) * t - kOvershoot);
}

float backOut(float t) {
    const float u = t - 1.f;
    return u * u * ((kOvershoot + 1.f) * u + kOvershoot) + 1.f;
}

ActionRef sequence(std::vector<ActionRef> actions) {
    return makeRef<Sequence>(std::move(actions));
}
ActionRef spawn(std::vector<ActionRef> actions) {
    return makeRef<Spawn>(std::move(actions));
}
ActionRef repeat(ActionRef action, unsigned times) {
    return makeRef<Repeat>(std::move(action), times);
}
ActionRef repeatForever(ActionRef action) {
    return makeRef<Repeat>(std::move(action), Repeat::kForever);
}
ActionRef easeBackIn(ActionRef action) {
    return makeRef<Ease>(std::move(action), &backIn);
}
ActionRef easeBackOut(ActionRef action) {
    return makeRef<Ease>(std::move(action), &backOut);
}

}  // namespace act
}  // namespace eng
