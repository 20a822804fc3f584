// Timed actions run on nodes. Each frame an action is stepped with the frame time; an interval
// action consumes what it needs and hands the rest on, so inside a sequence the next action
// starts within the same frame, and instant actions fire the moment the sequence reaches them.
// An action starts stepping on the first frame after the one it is run in, wherever it is run
// (a touch handler, a timer, an update or another action's call-back): wait(1) takes 60 frames.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {

class Node;
class Animation;

class Action : public RefCounted {
public:
    ~Action() override = default;
    // Binds the action to its node and captures start values ("by" actions are relative to them).
    virtual void start(Node* target);
    // Advances by dt seconds; returns the unused part of dt (> 0 only once done).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual float getDuration() const = 0;
    virtual void stop() { target_ = nullptr; }
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionRef = Ref<Action>;

// Repeat counts are unsigned: a caller's -1 is 4294967295 repeats.
namespace act {

ActionRef wait(float seconds);
ActionRef moveTo(float seconds, Vec2 to);
ActionRef moveBy(float seconds, Vec2 delta);
ActionRef jumpTo(float seconds, Vec2 to, float height, int jumps);
ActionRef jumpBy(float seconds, Vec2 delta, float height, int jumps);
ActionRef scaleTo(float seconds, float s);
ActionRef scaleTo(float seconds, float sx, float sy);
ActionRef scaleBy(float seconds, float s);
ActionRef scaleBy(float seconds, float sx, float sy);
ActionRef rotateTo(float seconds, float degrees);
ActionRef rotateBy(float seconds, float degrees);
ActionRef fadeIn(float seconds);
ActionRef fadeOut(float seconds);
ActionRef fadeTo(float seconds, uint8_t opacity);
ActionRef tintTo(float seconds, Color3B color);
ActionRef progressTo(float seconds, float percent);  // on a ProgressBar
ActionRef animate(Ref<Animation> animation);         // on a Sprite
// Hides and shows the node `times` times over `seconds` (each blink: hidden, then shown); at
// the end, or when stopped, the node has the visibility it had at the start.
ActionRef blink(float seconds, unsigned times);
ActionRef show();
ActionRef hide();
ActionRef place(Vec2 p);
ActionRef call(std::function<void()> fn);
ActionRef removeSelf();
ActionRef sequence(std::vector<ActionRef> actions);
ActionRef spawn(std::vector<ActionRef> actions);  // together: lasts as long as the longest
ActionRef repeat(ActionRef action, unsigned times);
ActionRef repeatForever(ActionRef action);
ActionRef easeBackIn(ActionRef action);
ActionRef easeBackOut(ActionRef action);

template <class... A>
ActionRef seq(A&&... a) {
    return sequence(std::vector<ActionRef>{ActionRef(std::forward<A>(a))...});
}
template <class... A>
ActionRef together(A&&... a) {
    return spawn(std::vector<ActionRef>{ActionRef(std::forward<A>(a))...});
}

// Easing curves used by the ease actions (t in 0..1), exposed for tests.
float backIn(float t);
float backOut(float t);

}  // namespace act

// Frames for a frame animation: pictures by file name, a time per frame.
class Animation : public RefCounted {
public:
    static Ref<Animation> create();
    void addSpriteFrameWithFile(const std::string& file);
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    // Keep the last frame at the end (true) or go back to the picture before (false).
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<std::string> frames_;
    float delay_ = 0.f;
    bool restore_ = false;
};

// Steps every running action of every node; safe against changes made by the actions themselves
// (a call-back may stop actions, remove nodes or replace the scene).
class ActionManager {
public:
    void addAction(Ref<Action> action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    size_t totalActions() const;
    // Stops and drops every action (engine shutdown).
    void clear();
    // The number of the frame being run (the director's frame count), which stamps new
    // actions. Without one the manager counts its own steps.
    void setFrameClock(const uint64_t* frames) { clock_ = frames; }
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

private:
    struct Entry;
    uint64_t frameNow() const { return clock_ ? *clock_ : steps_; }
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;  // into entries_
    Entry* find(const Node* target) const;
    void purge();
    const uint64_t* clock_ = nullptr;
    uint64_t steps_ = 0;
    bool updating_ = false;
    bool needsPurge_ = false;
};

}  // namespace eng
