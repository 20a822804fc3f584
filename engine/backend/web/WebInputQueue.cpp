// Page input into frames (see the header for the rules).
#include "engine/backend/web/WebInputQueue.h"

#include <algorithm>

namespace eng {

// Stamps the event with the current touchId_, so touchBegan must raise the id before calling this.
void WebInputQueue::push(InputEvent::Kind kind, Vec2 design) {
    InputEvent e{};
    e.kind = kind;
    e.touchId = touchId_;
    e.location = design;
    queue_.push_back(e);
}

// A second finger is ignored while the first is down. It stays ignored after the first lifts,
// until it begins a new touch itself.
void WebInputQueue::touchBegan(int finger, Vec2 design) {
    if (active_) return;
    active_ = true;
    finger_ = finger;
    ++touchId_;
    push(InputEvent::Kind::TouchBegan, design);
}

void WebInputQueue::touchMoved(int finger, Vec2 design) {
    if (!active_ || finger != finger_) return;
    push(InputEvent::Kind::TouchMoved, design);
}

void WebInputQueue::touchEnded(int finger, Vec2 design) {
    if (!active_ || finger != finger_) return;
    active_ = false;
    push(InputEvent::Kind::TouchEnded, design);
}

void WebInputQueue::touchCancelled(int finger) {
    if (!active_ || finger != finger_) return;
    active_ = false;
    // Where the touch was last seen: the cancel carries no point of its own.
    Vec2 last{};
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        // Key events share the queue but carry no touch position, so the search passes over them.
        if (it->touchId == touchId_ && it->kind != InputEvent::Kind::KeyPressed &&
            it->kind != InputEvent::Kind::KeyReleased) {
            last = it->location;
            break;
        }
    }
    push(InputEvent::Kind::TouchCancelled, last);
}

void WebInputQueue::keyPressed(KeyCode key) {
    InputEvent e{};
    e.kind = InputEvent::Kind::KeyPressed;
    e.key = key;
    queue_.push_back(e);
}

void WebInputQueue::keyReleased(KeyCode key) {
    InputEvent e{};
    e.kind = InputEvent::Kind::KeyReleased;
    e.key = key;
    queue_.push_back(e);
}

// With began, move A, move B and ended queued, the first call returns began, the second a single
// move at B's position, and the third ended.
std::vector<InputEvent> WebInputQueue::takeFrame() {
    using K = InputEvent::Kind;
    std::vector<InputEvent> out;
    auto isKey = [](const InputEvent& e) { return e.kind == K::KeyPressed || e.kind == K::KeyReleased; };
    while (!queue_.empty()) {
        const InputEvent& e = queue_.front();
        // The same touch (or key) already delivered something this frame?
        auto same = std::find_if(out.begin(), out.end(), [&](const InputEvent& o) {
            // A key never matches a touch, so one of each can share a frame.
            if (isKey(e) != isKey(o)) return false;
            return isKey(e) ? o.key == e.key : o.touchId == e.touchId;
        });
        if (same != out.end()) {
            // Merging only into the last event keeps the order: with a key event after the earlier
            // move, the new move would jump ahead of it.
            if (e.kind == K::TouchMoved && same->kind == K::TouchMoved && same + 1 == out.end()) {
                same->location = e.location;
                queue_.pop_front();
                continue;
            }
            // Stops the whole frame instead of skipping one event, so nothing behind it overtakes.
            // Back pressed, back released, touch began gives pressed, then released and began
            // together.
            break;
        }
        // The copy must come before the pop, because e refers to the queue's front element.
        out.push_back(e);
        queue_.pop_front();
    }
    return out;
}

}  // namespace eng
