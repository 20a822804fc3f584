// Touch and key dispatch: claiming, swallowing, draw order, all-at-once listeners, input off.
#include "engine/scene/Input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Layer.h"
#include "engine/scene/Widget.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// The callbacks hold this by reference, so it must outlive every touch sent to them. Events from
// several listeners go into one list, which makes their relative order testable.
struct Recorder {
    std::vector<std::string> events;
};

// `claim` is what began returns: a listener that declines hears no more of that touch. `swallow`
// counts only together with a claim, as the "front declines" case shows. The name is captured by
// value, since the callbacks outlive this call.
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

// Two plain nodes on the running scene, `back` drawn beneath `front`. Table tests build one per
// case; the others get theirs from the fixture.
struct Stage {
    // Declared first, so the harness is up before the scene is created and goes away after the
    // scene reference is dropped.
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Node* back = nullptr;
    Node* front = nullptr;
    Stage() {
        // The explicit z orders, 1 and 2, fix which node is in front without relying on the order
        // of adding.
        back = scene->addChild(Node::create(), 1);
        front = scene->addChild(Node::create(), 2);
        h.runScene(scene);
    }
};

// Inheriting from Stage lets test bodies use `h`, `back` and `front` directly; the framework
// builds a new fixture for each test.
class InputTest : public ::testing::Test, protected Stage {};

}  // namespace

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
        // A new stage per case, so listeners and claimed touches from one case cannot leak into
        // the next.
        Stage s;
        Recorder r;
        // The back listener is registered first, so hearing "front" first can only come from draw
        // order, not from registration order.
        s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "back", true, true), s.back);
        s.h.engine().events.addListenerWithSceneGraphPriority(
            listener(r, "front", c.frontClaims, c.frontSwallows), s.front);
        s.h.press({10, 10});
        s.h.move({20, 20});
        s.h.release({20, 20});
        EXPECT_EQ(r.events, c.expected) << c.what;
    }
}

TEST_F(InputTest, ZOrderChangeReordersListeners) {
    Recorder r;
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "back", true, true), back);
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "front", true, true), front);
    // Raised after both listeners were registered: 5 now beats the front node's 2. The order must
    // be worked out from current z orders, and the swallowing back listener then leaves nothing
    // for the front one.
    back->setLocalZOrder(5);
    h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"back:began", "back:ended"}));
}

TEST_F(InputTest, AllAtOnceHearsWhatIsNotSwallowed) {
    Recorder r;
    Ref<TouchAllAtOnceListener> all = TouchAllAtOnceListener::create();
    // The whole set of touches arrives in one call, so the recorded text carries its size: a
    // single tap gives "all:began1".
    all->onTouchesBegan = [&](const std::vector<Touch*>& t) {
        r.events.push_back("all:began" + std::to_string(t.size()));
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>&) { r.events.push_back("all:ended"); };
    h.engine().events.addListenerWithSceneGraphPriority(all, back);
    h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"all:began1", "all:ended"}));
    r.events.clear();
    // Once the front listener claims and swallows the touch, the all-at-once listener hears
    // neither its start nor its end.
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "front", true, true), front);
    h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST(Input, NodeListenersHearOnlyInTheRunningScene) {
    test::Harness h;
    Ref<Scene> a = Scene::create();
    Recorder r;
    Node* n = a->addChild(Node::create());
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "n", true, true), n);
    h.tap({1, 1});
    EXPECT_TRUE(r.events.empty());
    // The listener was registered while its scene was not running. Running the scene is enough to
    // bring it to life; it is not added again.
    h.runScene(a);
    n->setVisible(false);  // visibility does not matter for plain listeners
    h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"n:began", "n:ended"}));
}

TEST_F(InputTest, InputOffBlocksTouchesAndKeysUntilOn) {
    Recorder r;
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "t", true, true), front);
    Ref<KeyboardListener> k = KeyboardListener::create();
    k->onKeyReleased = [&](KeyCode c) { r.events.push_back("key" + std::to_string(int(c))); };
    h.engine().events.addListenerWithSceneGraphPriority(k, back);
    // Input sent while the switch is off is dropped, not queued: after switching on, only the
    // second tap and key show up. "key6" is the integer value of KeyCode::Back, so renumbering
    // that enum changes the expected text.
    h.director().setInputEnabled(false);
    h.tap({1, 1});
    h.key(KeyCode::Back);
    EXPECT_TRUE(r.events.empty());
    h.director().setInputEnabled(true);
    h.tap({1, 1});
    h.key(KeyCode::Back);
    EXPECT_EQ(r.events, (std::vector<std::string>{"t:began", "t:ended", "key6"}));
}

TEST_F(InputTest, ATouchClaimedBeforeInputOffEndsAsCancelled) {
    Recorder r;
    h.engine().events.addListenerWithSceneGraphPriority(listener(r, "t", true, true), front);
    // The press is left open so that the listener still owns a touch when input goes off. It must
    // then get exactly one closing event, cancelled, and neither the move nor the release.
    h.press({1, 1});
    h.director().setInputEnabled(false);
    h.move({2, 2});
    h.release({2, 2});
    EXPECT_EQ(r.events, (std::vector<std::string>{"t:began", "t:cancelled"}));
}

TEST_F(InputTest, ListenerRemovedInsideItsCallback) {
    Recorder r;
    Ref<TouchOneByOneListener> l = listener(r, "a", true, false);
    // A raw pointer, because a Ref captured in the listener's own callback would keep the listener
    // alive for good.
    TouchOneByOneListener* raw = l.get();
    l->onTouchBegan = [&, raw](Touch*) {
        r.events.push_back("a:began");
        h.engine().events.removeListener(raw);
        // Claims the touch after removing itself; the claim must come to nothing, so no "ended"
        // follows.
        return true;
    };
    h.engine().events.addListenerWithSceneGraphPriority(l, front);
    // Gives up the test's own reference, so the removal inside the callback may release the last
    // one while that callback is still running.
    l.reset();
    h.tap({1, 1});
    h.tap({1, 1});
    EXPECT_EQ(r.events, (std::vector<std::string>{"a:began"}));
}

// A popup's close control that removes the popup frees the popup's other listeners (a second
// control, the backdrop) while the dispatcher is still walking its list: those must be skipped,
// never touched (AddressSanitizer reports the touch as heap-use-after-free).
TEST(Input, ACallbackMayFreeTheNodesOfListenersNotYetAsked) {
    enum class Controls { Plain, Buttons };
    struct Case {
        const char* what;
        Controls controls;
        bool closeOnBegan;  // plain close listener: remove the popup in began (else in ended)
        bool backdrop;      // a listener on the popup itself, behind its controls
    } cases[] = {
        {"plain listeners, popup removed in began", Controls::Plain, true, false},
        {"plain listeners, popup removed in ended", Controls::Plain, false, false},
        {"plain listeners and a backdrop, removed in ended", Controls::Plain, false, true},
        {"two buttons, the first removes the popup", Controls::Buttons, false, false},
        {"two buttons and a backdrop", Controls::Buttons, false, true},
    };
    for (const auto& c : cases) {
        Stage s;
        Recorder r;
        Node* popup = s.front->addChild(Node::create());
        popup->setContentSize({200, 200});
        popup->setPosition({0, 0});
        // The pointer dangles once this has run, so it may run once per case; the count of "close"
        // below checks that.
        auto closePopup = [&r, popup] {
            r.events.push_back("close");
            popup->removeFromParent();  // frees the popup and every control in it
        };
        if (c.controls == Controls::Plain) {
            Node* other = popup->addChild(Node::create(), 1);
            // The higher z order puts `close` in front of `other`, so it is asked first and the
            // popup goes while `other` is still waiting its turn.
            Node* close = popup->addChild(Node::create(), 2);
            s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "other", true, false), other);
            Ref<TouchOneByOneListener> l = TouchOneByOneListener::create();
            l->onTouchBegan = [&, closePopup](Touch*) {
                if (!c.closeOnBegan) return true;
                closePopup();
                // Declining sends the dispatcher on to the next listener, which was freed with the
                // popup a moment ago. In the other cases the claim keeps the touch until ended,
                // and the popup goes then.
                return false;
            };
            l->onTouchEnded = [closePopup](Touch*) { closePopup(); };
            s.h.engine().events.addListenerWithSceneGraphPriority(l, close);
        } else {
            for (int i = 0; i < 2; ++i) {
                Ref<Button> b = Button::create();
                b->setContentSize({100, 100});
                b->setPosition({50, 50});  // both under the tap; the later one is in front
                b->addTouchEventListener([&r, closePopup, i](Button*, TouchEventType t) {
                    if (t != TouchEventType::Ended) return;
                    // Button 1 gets z order 2 and lies in front; button 0 must never report, as it
                    // is gone by the time its turn comes.
                    if (i == 1)
                        closePopup();
                    else
                        r.events.push_back("second button");
                });
                popup->addChild(b, i + 1);
            }
        }
        // Sits on the popup node itself, beneath the controls, so its turn comes after theirs. It
        // claims without swallowing and could be owed an "ended" when the popup is freed.
        if (c.backdrop)
            s.h.engine().events.addListenerWithSceneGraphPriority(listener(r, "backdrop", true, false),
                                                                  popup);
        s.h.tap({50, 50});
        ASSERT_FALSE(r.events.empty()) << c.what;
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "close"), 1) << c.what;
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "second button"), 0) << c.what;
        // Only the ended events are ruled out. "other:began" is legitimate when the popup closes
        // on ended, since `other` was still alive when the touch began.
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "other:ended"), 0) << c.what;
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "backdrop:ended"), 0) << c.what;
        EXPECT_TRUE(s.front->getChildren().empty()) << c.what;
        // Nobody removes a listener by hand here, so zero means they left together with their
        // nodes.
        EXPECT_EQ(s.h.engine().events.listenerCount(), 0u) << c.what;
        // The dispatcher is still sound: a new listener hears the next tap.
        Recorder after;
        s.h.engine().events.addListenerWithSceneGraphPriority(listener(after, "next", true, true), s.back);
        s.h.tap({50, 50});
        EXPECT_EQ(after.events, (std::vector<std::string>{"next:began", "next:ended"})) << c.what;
    }
}

TEST(Input, ExactFitMapsFramePixelsToDesign) {
    test::HarnessOptions o;
    o.frame = {1080, 1920};
    test::Harness h(o);
    h.director().setDesignResolutionSize(640, 1136);
    EXPECT_EQ(h.director().getWinSize(), Size(640, 1136));
    // Each axis has its own scale: x is 540 * 640 / 1080 = 320. Frame y runs downwards and design
    // y upwards, so the top row, 0, becomes 1136.
    const Vec2 d = h.director().frameToDesign({540, 0});  // top middle of the window
    EXPECT_NEAR(d.x, 320, 1e-3);
    EXPECT_NEAR(d.y, 1136, 1e-3);
    // The reverse trip: the design origin is bottom left, which is the last frame row, 1920.
    const Vec2 f = h.director().designToFrame({0, 0});
    EXPECT_NEAR(f.x, 0, 1e-3);
    EXPECT_NEAR(f.y, 1920, 1e-3);
}
