// Touches (in design coordinates), keys, listeners and their dispatch.
//
// One-by-one listeners: began claims the touch by returning true; moved / ended / cancelled go
// to the claimers; a swallowing claimer hides the touch from listeners below it. All-at-once
// listeners get the set of touches. Node-bound listeners are ordered front to back by draw order
// and hear only while their node is in the running scene. Switching input off stops every
// listener, keys included, until it is switched on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }          // design coordinates
    Vec2 getPreviousLocation() const { return previous_; }  // design coordinates
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Window (view) coordinates: origin top-left, y down, in design units.
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;

    // Set by the dispatcher.
    void setTouchInfo(int id, Vec2 location, bool start);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

enum class KeyCode : int {
    None = 0,
    Back = 6,  // Escape, Backspace and the phone's back key
    Menu = 15,
    Enter = 35,
    Space = 59,
    P = 139,  // the window's photo key
};

class EventListener : public RefCounted {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };
    explicit EventListener(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;   // bound node (scene-graph priority), or null
    int fixedPriority_ = 0;  // for listeners without a node
};

class TouchOneByOneListener : public EventListener {
public:
    static Ref<TouchOneByOneListener> create() { return makeRef<TouchOneByOneListener>(); }
    TouchOneByOneListener() : EventListener(Type::TouchOneByOne) {}
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class TouchAllAtOnceListener : public EventListener {
public:
    static Ref<TouchAllAtOnceListener> create() { return makeRef<TouchAllAtOnceListener>(); }
    TouchAllAtOnceListener() : EventListener(Type::TouchAllAtOnce) {}
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

class KeyboardListener : public EventListener {
public:
    static Ref<KeyboardListener> create() { return makeRef<KeyboardListener>(); }
    KeyboardListener() : EventListener(Type::Keyboard) {}
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

// A raw input event queued by a backend or a test and dispatched at the start of the next frame.
struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    Kind kind;
    int touchId = 0;
    Vec2 location;  // design coordinates
    KeyCode key = KeyCode::None;
};

class EventDispatcher {
public:
    void addListenerWithSceneGraphPriority(Ref<EventListener> listener, Node* node);
    void addListenerWithFixedPriority(Ref<EventListener> listener, int priority);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node);

    // Input on/off (the game's Touch_Enable / Touch_Disable).
    void setEnabled(bool e);
    // Whether input is delivered: switched on and not held off by a scene transition.
    bool isEnabled() const { return enabled_ && !held_; }
    // A scene transition holds input off for its length, whatever the switch says, so a lock
    // that ends inside the transition comes back at its end.
    void setHeldByTransition(bool held) { held_ = held; }
    // At a transition's end: a switch-off made before node number `firstNode` was created
    // belonged to the scene going out and ends with it; a later one (a timed lock the incoming
    // scene set at creation) is left for its owner to release.
    void endSwitchOffMadeBefore(uint64_t firstNode);

    void queue(const InputEvent& e) { queue_.push_back(e); }
    // Delivers queued events (called first thing in a frame).
    void dispatchQueued();
    void dispatch(const InputEvent& e);
    size_t listenerCount() const;
    // Ends every claimed touch as cancelled (used when input is switched off mid-touch).
    void cancelAllTouches();
    // Touches currently down (ids), for tests and the harness.
    std::vector<int> activeTouchIds() const;
    // Drops every listener, touch and queued event (engine shutdown).
    void clear();

private:
    struct TouchState {
        Touch touch;
        bool swallowed = false;  // claimed by a swallowing listener: hidden from all-at-once
    };
    std::vector<Ref<EventListener>> sortedTouchListeners();
    std::vector<Ref<EventListener>> sortedListeners(EventListener::Type type);
    void dispatchTouch(const InputEvent& e);
    void dispatchKey(const InputEvent& e);
    bool hears(const EventListener& l) const;
    void purge();
    std::vector<Ref<EventListener>> listeners_;
    std::vector<InputEvent> queue_;
    std::vector<TouchState> touches_;
    bool enabled_ = true;
    bool held_ = false;
    uint64_t switchedOffAt_ = 0;  // nodes created when input was last switched off
    bool dispatching_ = false;
};

}  // namespace eng
