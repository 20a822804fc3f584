// Page input (touches, mouse, keys) on its way to the engine, frame by frame. The page can
// report a touch's start and end between two frames; the game, like a replay script, sees each
// phase in its own frame: an event waits for the next frame when its touch (or key) already
// had one in this frame, except that a newer move replaces a move of the same frame. Only the
// first finger is the game's touch; other fingers are ignored until it lifts. Each gesture gets
// the next touch id (1, 2, ...), as replayed gestures do. Plain C++: tested natively.
#pragma once

#include <deque>
#include <vector>

#include "engine/scene/Input.h"

namespace eng {

class WebInputQueue {
public:
    // A finger or the mouse (`finger` = the page's identifier; the mouse is -1), in design units.
    void touchBegan(int finger, Vec2 design);
    void touchMoved(int finger, Vec2 design);
    void touchEnded(int finger, Vec2 design);
    void touchCancelled(int finger);
    // The back key: pressed and released (Escape, or the browser's back).
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    void backPressed() {
        keyPressed(KeyCode::Back);
        keyReleased(KeyCode::Back);
    }

    // The events the coming frame delivers, in the order they happened.
    std::vector<InputEvent> takeFrame();
    bool empty() const { return queue_.empty(); }
    // Whether a gesture is under way (the game's touch is down).
    bool touching() const { return active_; }

private:
    void push(InputEvent::Kind kind, Vec2 design);

    std::deque<InputEvent> queue_;
    bool active_ = false;
    int finger_ = 0;   // the page's identifier of the game's touch
    int touchId_ = 0;  // the game's id of the current gesture
};

}  // namespace eng
