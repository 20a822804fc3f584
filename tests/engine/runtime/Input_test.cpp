// Touch and key dispatch: claiming, swallowing, draw order, all-at-once listeners, input off.
#include "engine/runtime/Input.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Callbacks append here as they fire, so comparing the whole list checks the order of events and
// also that nothing else was heard.
struct Recorder {
    std::vector<std::string> events;
};

// `claim` is what onTouchBegan answers, which decides whether the later phases of that touch reach
// this listener. The callbacks keep `r` by reference, so it must still exist whenever a touch is
// dispatched; `name` is copied.
Ref<TouchOneByOneListener> listener(Recorder& r, const std::string& name, bool claim, bool swallow) {
    Ref<TouchOneByOneListener> l = TouchOneByOneListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&r, name, claim](Touch*) {
        r.events.push_back(name + ":began");
        return claim;
    };
    l->onTouchMoved = [&r, name](Touch*) { r.events.push_back(name + ":moved"); };
    l->onTouchEnded = [&r, name](Touch*) { r.events.push_back(name + ":ended"); };
    l->onTouchCancelled = [&r, name](Touch*) { r.events.push_back(name + ":cancelled"); };
    return l;
}

// A running scene with two sibling nodes, `front` (z 2) drawn over `back` (z 1). The node pointers
// are plain ones, valid while the scene keeps its children.
struct Stage {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Node* back = nullptr;
    Node* front = nullptr;
    Stage() {
        back = scene->addChild(Node::create(), 1);
        front = scene->addChild(Node::create(), 2);
        h.runScene(scene);
    }
};

}  // namespace

// Back is added first each time, so hearing front first comes from draw order and not from the
// order of adding. A phase goes to both claimers before the next phase starts. In the last case
// front is set to swallow but declines: the touch passes on to back, and front hears neither the
// move nor the end.
TEST(Input, FrontToBackByDrawOrderWithClaimAndSwallow) {
    struct Case {
        const char* what;
        bool frontClaims, frontSwallows;
        std::vector<std::string> expected;
    } cases[] = {
        {"front swallows", true, true, {"front:began", "front:moved", "front:ended"}},
        {"front claims without swallowing",
         true,
         false,
         {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        {"front declines", false, true, {"front:began", "back:began", "back:moved", "back:ended"}},
    };
    for (const auto& c : cases) {
        Stage s;
        Recorder r;
        s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "back", true, true), s.back);
        s.h.engine().events.addListenerWithSceneGraphPriority(
            listener(r, "front", c.frontClaims, c.frontSwallows), s.front);
        s.h.press({10, 10});
        s.h.move({20, 20});
        s.h.release({20, 20});
        EXPECT_EQ(r.events, c.expected) << c.what;
    }
}

TEST(Input, ZOrderChangeReordersListeners) {
    Stage s;
    Recorder r;
    s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "back", true, true), s.back);
    s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "front", true, true), s.front);
    // Raised from 1 to 5, above front's 2, after both listeners were added: the order has to
    // follow the nodes' current z. Back now swallows the tap, so front hears nothing.
    s.back->setLocalZOrder(5);
    s.h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"back:began", "back:ended"}));
}

TEST(Input, AllAtOnceHearsWhatIsNotSwallowed) {
    Stage s;
    Recorder r;
    Ref<TouchAllAtOnceListener> all = TouchAllAtOnceListener::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& t) {
        // The count is part of the recorded name, so "all:began1" also checks that a tap brings
        // exactly one touch.
        r.events.push_back("all:began" + std::to_string(t.size()));
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>&) { r.events.push_back("all:ended"); };
    s.h.engine().events.addListenerWithSceneGraphPriority(all, s.back);
    s.h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"all:began1", "all:ended"}));
    r.events.clear();
    // The second tap is claimed and swallowed by this listener, so the all-at-once one hears
    // neither its beginning nor its end.
    s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "front", true, true), s.front);
    s.h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST(Input, NodeListenersHearOnlyInTheRunningScene) {
    test::Harness h;
    Ref<Scene> a = Scene::create();
    Recorder r;
    Node* n = a->addChild(Node::create());
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "n", true, true), n);
    // The scene exists and the listener is added, but the scene is not running yet, so this tap
    // must leave no trace.
    h.tap({1, 1});
    EXPECT_TRUE(r.events.empty());
    h.runScene(a);
    n->setVisible(false);  // visibility does not matter for plain listeners
    h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST(Input, InputOffBlocksTouchesAndKeysUntilOn) {
    Stage s;
    Recorder r;
    s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "t", true, true), s.front);
    Ref<KeyboardListener> k = KeyboardListener::create();
    // Only the release is recorded, so one key stroke leaves one entry; "key6" below is the number
    // of KeyCode::Back.
    k->onKeyReleased = [&](KeyCode c) { r.events.push_back("key" + std::to_string(int(c))); };
    s.h.engine().events.addListenerWithSceneGraphPriority(k, s.back);
    s.h.director().setInputEnabled(false);
    s.h.tap({1, 1});
    s.h.key(KeyCode::Back);
    EXPECT_TRUE(r.events.empty());
    s.h.director().setInputEnabled(true);
    // The final list holds just this tap and key: what came while input was off is dropped, not
    // kept for later.
    s.h.tap({1, 1});
    s.h.key(KeyCode::Back);
    EXPECT_EQ(r.events, (std::vector<std::string>{"t:began", "t:ended", "key6"}));
}

// The claimer is told once that its touch is over, as a cancel in place of an end. The move and
// release that follow the switch-off add nothing.
TEST(Input, ATouchClaimedBeforeInputOffEndsAsCancelled) {
    Stage s;
    Recorder r;
    s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "t", true, true), s.front);
    s.h.press({1, 1});
    s.h.director().setInputEnabled(false);
    s.h.move({2, 2});
    s.h.release({2, 2});
    EXPECT_EQ(r.events, (std::vector<std::string>{"t:began", "t:cancelled"}));
}

// The listener removes itself while its own callback is running. It still answers true, yet
// neither the end of that tap nor the second tap may reach it; the onTouchEnded set by listener()
// would record it if one did.
TEST(Input, ListenerRemovedInsideItsCallback) {
    Stage s;
    Recorder r;
    Ref<TouchOneByOneListener> l = listener(r, "a", true, false);
    // The callback captures a plain pointer because a Ref to the listener, stored inside the
    // listener, would keep it alive for good.
    TouchOneByOneListener* raw = l.get();
    l->onTouchBegan = [&, raw](Touch*) {
        r.events.push_back("a:began");
        s.h.engine().events.removeListener(raw);
        return true;
    };
    s.h.engine().events.addListenerWithSceneGraphPriority(l, s.front);
    // With the test's own reference gone, removal inside the callback can drop the last one, so
    // dispatch has to survive that.
    l.reset();
    s.h.tap({1, 1});
    s.h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"a:began"}));
}

// Each axis is scaled on its own, 1080 / 640 across and 1920 / 1136 down, and y is flipped: frame
// pixels count from the top, design units from the bottom. So x 540 becomes 540 * 640 / 1080 =
// 320, frame y 0 becomes 1136, and the design origin lands on frame y 1920.
TEST(Input, ExactFitMapsFramePixelsToDesign) {
    test::HarnessOptions o;
    o.frame = {1080, 1920};
    test::Harness h(o);
    h.director().setDesignResolutionSize(640, 1136);
    EXPECT_EQ(h.director().getWinSize(), Size(640, 1136));
    const Vec2 d = h.director().frameToDesign({540, 0});  // top middle of the window
    EXPECT_NEAR(d.x, 320, 1e-3);
    EXPECT_NEAR(d.y, 1136, 1e-3);
    const Vec2 f = h.director().designToFrame({0, 0});
    EXPECT_NEAR(f.x, 0, 1e-3);
    EXPECT_NEAR(f.y, 1920, 1e-3);
}
