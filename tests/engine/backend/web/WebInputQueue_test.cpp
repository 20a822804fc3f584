// WebInputQueue: page input reaches the game one phase per frame, as a replayed script's does,
// with the first finger as the game's touch.
#include "engine/backend/web/WebInputQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::InputEvent;
using K = InputEvent::Kind;

// A frame's events as short text: "began 1 (10,20)", "key+ 6", "key- 6".
std::vector<std::string> frame(eng::WebInputQueue& q) {
    std::vector<std::string> out;
    for (const InputEvent& e : q.takeFrame()) {
        if (e.kind == K::KeyPressed || e.kind == K::KeyReleased) {
            out.push_back(std::string(e.kind == K::KeyPressed ? "key+ " : "key- ") +
                          std::to_string(static_cast<int>(e.key)));
            continue;
        }
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        out.push_back(std::string(names[static_cast<int>(e.kind)]) + " " + std::to_string(e.touchId) + " (" +
                      std::to_string(static_cast<int>(e.location.x)) + "," +
                      std::to_string(static_cast<int>(e.location.y)) + ")");
    }
    return out;
}

using Frames = std::vector<std::vector<std::string>>;

Frames frames(eng::WebInputQueue& q, int n) {
    Frames out;
    for (int i = 0; i < n; ++i) out.push_back(frame(q));
    return out;
}

TEST(WebInputQueue, ATapBetweenTwoFramesLiftsOneFrameAfterItLands) {
    eng::WebInputQueue q;
    q.touchBegan(7, {10, 20});
    q.touchEnded(7, {10, 20});
    EXPECT_EQ(frames(q, 3), (Frames{{"began 1 (10,20)"}, {"ended 1 (10,20)"}, {}}));
}

TEST(WebInputQueue, MovesOfOneFrameBecomeOneMoveToTheLatestPoint) {
    eng::WebInputQueue q;
    q.touchBegan(1, {0, 0});
    EXPECT_EQ(frame(q), (std::vector<std::string>{"began 1 (0,0)"}));
    q.touchMoved(1, {5, 5});
    q.touchMoved(1, {9, 9});
    q.touchMoved(1, {12, 12});
    q.touchEnded(1, {12, 12});
    EXPECT_EQ(frames(q, 3), (Frames{{"moved 1 (12,12)"}, {"ended 1 (12,12)"}, {}}));
}

TEST(WebInputQueue, OnlyTheFirstFingerIsTheGamesTouchAndEachGestureGetsTheNextId) {
    eng::WebInputQueue q;
    q.touchBegan(3, {1, 1});
    q.touchBegan(4, {50, 50});  // a second finger: ignored
    q.touchMoved(4, {60, 60});
    q.touchEnded(4, {60, 60});
    q.touchEnded(3, {2, 2});
    q.touchBegan(4, {70, 70});  // the next gesture, whatever finger makes it
    q.touchCancelled(4);
    EXPECT_EQ(
        frames(q, 5),
        (Frames{{"began 1 (1,1)"}, {"ended 1 (2,2)", "began 2 (70,70)"}, {"cancelled 2 (70,70)"}, {}, {}}));
}

TEST(WebInputQueue, TheBackKeyIsPressedAndReleasedInTwoFrames) {
    eng::WebInputQueue q;
    q.backPressed();
    q.touchBegan(-1, {3, 4});  // the mouse, after the key: waits behind it
    EXPECT_EQ(frames(q, 3), (Frames{{"key+ 6"}, {"key- 6", "began 1 (3,4)"}, {}}));
    EXPECT_TRUE(q.touching());
}

}  // namespace
