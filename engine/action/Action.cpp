// Interval and instant actions: move, jump, scale, rotate, fade, tint, progress, frame
// animation, show / hide / place / call back / remove self.
#include <cmath>

#include "engine/action/ActionTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Turns elapsed time into changes on a Node. An action's start records the target and usually the
// value it begins from. After that, step feeds an interval action's update a fraction that ends at
// 1, or runs an instant action's execute once, and returns the time it did not use so that a
// caller can pass it on. start has to come before step, since it sets the target and clears the
// finished state. The concrete classes are private to this code and are built through the
// functions in act.
void Action::start(Node* target) {
    target_ = target;
}

namespace detail {

// Resets the clock as well as the target, so the same action object can be run again. The
// subclasses call this before they read their starting values.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0;
    done_ = false;
}

// Returns the unused part of dt: with a duration of 1, 0.9 elapsed and a dt of 0.3, it calls
// update(1) and returns about 0.2. Once finished it hands back the whole dt and changes nothing.
float IntervalAction::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // The epsilon lets the action end on the step where rounding leaves the sum a hair short. A
    // zero duration also ends here, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        const double left = elapsed_ - duration_;
        done_ = true;
        // The last update gets exactly 1 however far the step overshot, so the action finishes on
        // its end value.
        update(1.f);
        return left > 0.0 ? static_cast<float>(left) : 0.f;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0.f;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

// Takes no time, so the whole dt comes back even on the step that does the work. done_ is set
// before execute, so a nested step from inside it cannot run it twice.
float InstantAction::step(float dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

}  // namespace detail

namespace {

using detail::InstantAction;
using detail::IntervalAction;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Clamps before converting, because a fraction outside 0 to 1 could give a value that does not fit
// a byte. Halfway from 255 to 0 is 127.5, which rounds to 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    const float v = lerp(float(a), float(b), t);
    return static_cast<uint8_t>(v < 0.f ? 0.f : v > 255.f ? 255.f : std::lround(v));
}

// The base class does all the timing, so there is nothing to update.
class Wait : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(float) override {}
};

// Both forms become a start point plus a delta, fixed in start. Each update sets an absolute
// position, so changes made to the position by others while it runs are overwritten.
class Move : public IntervalAction {
public:
    Move(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
        delta_ = relative_ ? v_ : v_ - from_;
    }
    void update(float t) override {
        if (target_) target_->setPosition(from_ + delta_ * t);
    }

private:
    Vec2 v_, from_, delta_;
    bool relative_;
};

class Jump : public IntervalAction {
public:
    // A negative number of jumps becomes 0, which leaves a straight move with no arc.
    Jump(float d, Vec2 v, float height, int jumps, bool relative)
        : IntervalAction(d), v_(v), height_(height), jumps_(jumps < 0 ? 0 : jumps), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
        delta_ = relative_ ? v_ : v_ - from_;
    }
    void update(float t) override {
        if (!target_) return;
        // frac is the progress inside the current hop, and 4 * frac * (1 - frac) is a parabola
        // that peaks at 1 halfway. With 2 jumps of height 100, t = 0.25 gives frac 0.5 and a lift
        // of 100. At t = 1 frac is 0, so the node lands on its end point.
        const float frac = std::fmod(t * float(jumps_), 1.f);
        const float y = height_ * 4.f * frac * (1.f - frac) + delta_.y * t;
        target_->setPosition(from_ + Vec2(delta_.x * t, y));
    }

private:
    Vec2 v_, from_, delta_;
    float height_;
    int jumps_;
    bool relative_;
};

class Scale : public IntervalAction {
public:
    Scale(float d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->getScaleX();
        fromY_ = t->getScaleY();
        // The relative form multiplies the scale found at start: 2 scaled by 1.5 ends at 3, and
        // running it again goes on to 4.5.
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void update(float t) override {
        if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
    }

private:
    float sx_, sy_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

class Rotate : public IntervalAction {
public:
    Rotate(float d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getRotation();
        // The relative form keeps the full angle, so 720 degrees really makes two turns.
        if (relative_) {
            diff_ = deg_;
            return;
        }
        // Rotate-to turns the short way round.
        from_ = std::fmod(from_, 360.f);
        // From 350 to 10 the difference is -340, which becomes +20. The node then ends at 370,
        // which looks the same as 10 but is not the same number.
        diff_ = deg_ - from_;
        if (diff_ > 180.f) diff_ -= 360.f;
        if (diff_ < -180.f) diff_ += 360.f;
    }
    void update(float t) override {
        if (target_) target_->setRotation(from_ + diff_ * t);
    }

private:
    float deg_, from_ = 0, diff_ = 0;
    bool relative_;
};

// Starts from the opacity the node has at start, so fading in a half-visible node does not first
// jump to 0.
class Fade : public IntervalAction {
public:
    Fade(float d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        if (target_) target_->setOpacity(lerpByte(from_, to_, t));
    }

private:
    uint8_t to_, from_ = 255;
};

// The three channels are blended independently, each with its own rounding.
class Tint : public IntervalAction {
public:
    Tint(float d, Color3B to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getColor();
    }
    void update(float t) override {
        if (target_)
            target_->setColor(
                {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
    }

private:
    Color3B to_, from_;
};

class Progress : public IntervalAction {
public:
    Progress(float d, float to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // On a target of another type bar_ is null: the action logs once per start, then runs out
        // its time without effect.
        bar_ = dynamic_cast<ProgressBar*>(t);
        if (!bar_) log("progressTo: the target is not a progress bar");
        from_ = bar_ ? bar_->getPercentage() : 0.f;
    }
    void update(float t) override {
        if (target_ && bar_) bar_->setPercentage(lerp(from_, to_, t));
    }
    // Drops the cached pointer so that it is not kept beyond the run. The next start looks it up
    // again.
    void stop() override {
        bar_ = nullptr;
        IntervalAction::stop();
    }

private:
    float to_, from_ = 0;
    ProgressBar* bar_ = nullptr;
};

class Animate : public IntervalAction {
public:
    // The base class is initialised before the members, so the duration is read while a still
    // holds the animation. A null animation gets length 0.
    explicit Animate(Ref<Animation> a) : IntervalAction(a ? a->getDuration() : 0.f), anim_(std::move(a)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        sprite_ = dynamic_cast<Sprite*>(t);
        if (!sprite_) log("animate: the target is not a sprite");
        // Kept for animations that put the first picture back when they finish.
        original_ = sprite_ ? sprite_->getTextureFile() : std::string();
        shown_ = -1;
    }
    void update(float t) override {
        if (!target_ || !sprite_ || !anim_) return;
        const auto& frames = anim_->getFrames();
        if (frames.empty()) return;
        const int n = static_cast<int>(frames.size());
        // Each frame gets an equal slice of the time: with 4 frames, t = 0.5 shows index 2. At t =
        // 1 the product is 4, which the clamp brings back to 3.
        int idx = static_cast<int>(std::floor(t * float(n)));
        if (idx >= n) idx = n - 1;
        if (idx < 0) idx = 0;
        if (t >= 1.f && anim_->getRestoreOriginalFrame()) {
            sprite_->setTexture(original_);
            // No animation frame is showing now, so the next update must not skip its setTexture.
            shown_ = -1;
            return;
        }
        // Many steps fall within one frame's slice, and the texture is set only when the index
        // changes.
        if (idx != shown_) {
            shown_ = idx;
            sprite_->setTexture(frames[size_t(idx)]);
        }
    }
    // Does not restore the original texture itself. That happens only in update, at the end of the
    // run.
    void stop() override {
        sprite_ = nullptr;
        IntervalAction::stop();
    }

private:
    Ref<Animation> anim_;
    Sprite* sprite_ = nullptr;
    std::string original_;
    int shown_ = -1;
};

// Switches visibility `times` times over its length: off for the first half of each slice, on
// for the second. Stopped midway, the node gets back the visibility it had when it started.
class Blink : public IntervalAction {
public:
    // At least one blink, since update divides by the count.
    Blink(float d, unsigned times) : IntervalAction(d), times_(times == 0 ? 1 : times) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        original_ = t->isVisible();
    }
    void update(float t) override {
        if (!target_) return;
        // Ends on the visibility found at start, so a node that was hidden is hidden again.
        if (t >= 1.f) {
            target_->setVisible(original_);
            return;
        }
        const double slice = 1.0 / double(times_);
        // m is the position inside the current slice. With 2 blinks a slice is 0.5: t = 0.1 is
        // hidden, t = 0.3 is past 0.25 and visible, and t = 0.6 gives 0.1 and is hidden again.
        const double m = std::fmod(double(t), slice);
        target_->setVisible(m > slice / 2.0);
    }
    void stop() override {
        // Done ahead of the base class's stop, because it still needs target_.
        if (target_) target_->setVisible(original_);
        IntervalAction::stop();
    }

private:
    unsigned times_;
    bool original_ = true;
};

// One class serves both show() and hide(), which differ only in the flag.
class Show : public InstantAction {
public:
    explicit Show(bool v) : v_(v) {}
    void execute() override {
        if (target_) target_->setVisible(v_);
    }

private:
    bool v_;
};

class Place : public InstantAction {
public:
    explicit Place(Vec2 p) : p_(p) {}
    void execute() override {
        if (target_) target_->setPosition(p_);
    }

private:
    Vec2 p_;
};

// Runs without looking at the target. An empty function is skipped, where calling it would throw.
class Call : public InstantAction {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public InstantAction {
public:
    void execute() override {
        // Kept as the last use of target_, since leaving the parent can release the node.
        if (target_) target_->removeFromParent();
    }
};

}  // namespace

namespace act {

ActionRef wait(float seconds) {
    return makeRef<Wait>(seconds);
}
ActionRef moveTo(float seconds, Vec2 to) {
    return makeRef<Move>(seconds, to, false);
}
ActionRef moveBy(float seconds, Vec2 delta) {
    return makeRef<Move>(seconds, delta, true);
}
ActionRef jumpTo(float seconds, Vec2 to, float height, int jumps) {
    return makeRef<Jump>(seconds, to, height, jumps, false);
}
ActionRef jumpBy(float seconds, Vec2 delta, float height, int jumps) {
    return makeRef<Jump>(seconds, delta, height, jumps, true);
}
// One factor is used for both axes.
ActionRef scaleTo(float seconds, float s) {
    return makeRef<Scale>(seconds, s, s, false);
}
ActionRef scaleTo(float seconds, float sx, float sy) {
    return makeRef<Scale>(seconds, sx, sy, false);
}
ActionRef scaleBy(float seconds, float s) {
    return makeRef<Scale>(seconds, s, s, true);
}
ActionRef scaleBy(float seconds, float sx, float sy) {
    return makeRef<Scale>(seconds, sx, sy, true);
}
ActionRef rotateTo(float seconds, float degrees) {
    return makeRef<Rotate>(seconds, degrees, false);
}
ActionRef rotateBy(float seconds, float degrees) {
    return makeRef<Rotate>(seconds, degrees, true);
}
ActionRef fadeIn(float seconds) {
    return makeRef<Fade>(seconds, uint8_t(255));
}
ActionRef fadeOut(float seconds) {
    return makeRef<Fade>(seconds, uint8_t(0));
}
ActionRef fadeTo(float seconds, uint8_t opacity) {
    return makeRef<Fade>(seconds, opacity);
}
ActionRef tintTo(float seconds, Color3B color) {
    return makeRef<Tint>(seconds, color);
}
ActionRef progressTo(float seconds, float percent) {
    return makeRef<Progress>(seconds, percent);
}
// The action takes over the caller's reference. A null animation gives an action that ends on its
// first step and changes no texture.
ActionRef animate(Ref<Animation> animation) {
    return makeRef<Animate>(std::move(animation));
}
ActionRef blink(float seconds, unsigned times) {
    return makeRef<Blink>(seconds, times);
}
ActionRef show() {
    return makeRef<Show>(true);
}
ActionRef hide() {
    return makeRef<Show>(false);
}
ActionRef place(Vec2 p) {
    return makeRef<Place>(p);
}
ActionRef call(std::function<void()> fn) {
    return makeRef<Call>(std::move(fn));
}
ActionRef removeSelf() {
    return makeRef<RemoveSelf>();
}

}  // namespace act

Ref<Animation> Animation::create() {
    return makeRef<Animation>();
}

// Only the file name is stored. Frames play in the order they are added, and adding a file twice
// gives it two slices of the time.
void Animation::addSpriteFrameWithFile(const std::string& file) {
    frames_.push_back(file);
}

}  // namespace eng
