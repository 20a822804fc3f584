// Scroll strips: a disabled strip disables its buttons, drags cancel a child button, children
// live in the inner container whatever pointer adds them, bounce, jumps and clamping, and the flick's glide.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Layer.h"
#include "engine/scene/Widget.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

using T = TouchEventType;

class ScrollStripTest : public test::StageTest {};

}  // namespace

TEST_F(ScrollStripTest, DisabledStripDisablesItsButtons) {
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({200, 200});
    ScrollStrip* st = scene->addChild(strip);
    std::vector<T> seen;
    test::addButton(st->getInnerContainer(), {100, 100}, {50, 50}, seen);
    st->setEnabled(false);
    h.tap({100, 100});
    EXPECT_TRUE(seen.empty());
    st->setEnabled(true);
    h.tap({100, 100});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ScrollStripTest, DragCancelsTheButtonUnderIt) {
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setDirection(ScrollDirection::Vertical);
    strip->setInertiaEnabled(false);
    strip->setContentSize({200, 300});
    strip->setInnerContainerSize({200, 900});
    strip->setPosition(0, 0);
    ScrollStrip* st = scene->addChild(strip);
    std::vector<T> seen;
    Ref<Button> b = Button::create();
    b->setContentSize({100, 60});
    b->setPosition(100, 800);  // near the top of the container
    b->addTouchEventListener([&](Button*, T t) { seen.push_back(t); });
    st->addChild(b);
    int began = 0;
    st->addEventListener([&](ScrollStrip*, ScrollEvent e) { began += e == ScrollEvent::ScrollingBegan; });
    // Initially the top of the container shows: y = 300 - 900.
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -600.f);
    // The button sits at 800 - 600 = 200 on screen.
    h.tap({100, 200});
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Ended}));
    seen.clear();
    // A small wobble stays a tap.
    h.press({100, 200});
    h.move({100, 203});
    h.release({100, 203});
    EXPECT_EQ(seen.back(), T::Ended);
    seen.clear();
    // A real drag: the button is cancelled and the content follows (clamped, no bounce).
    h.drag({100, 200}, {100, 100}, 0.2);
    EXPECT_EQ(seen.front(), T::Began);
    EXPECT_EQ(seen.back(), T::Canceled);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), T::Ended), 0);
    EXPECT_EQ(began, 1);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -600.f);  // already at the top limit
    h.drag({100, 100}, {100, 250}, 0.2);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -450.f);
    st->jumpToBottom();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, 0.f);
    st->jumpToTop();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -600.f);
}

TEST_F(ScrollStripTest, ChildrenLiveInTheInnerContainer) {
    ScrollStrip* st = scene->addChild(ScrollStrip::create());
    Node* a = st->addChild(Node::create(), 0);
    a->setTag(3);
    a->setName("slot");
    EXPECT_EQ(a->getParent(), st->getInnerContainer());
    EXPECT_EQ(st->getChildByTag(3), a);
    EXPECT_EQ(st->getChildByName("slot"), a);
    EXPECT_EQ(st->getChildrenCount(), 1u);
    st->removeChild(a);
    EXPECT_EQ(st->getChildrenCount(), 0u);
    EXPECT_EQ(static_cast<Node*>(st)->getChildrenCount(), 1u);  // the container itself
}

// A strip reached through a Node pointer (as scene-building helpers hold it) takes children into
// its content exactly as through its own type: each scrolls with the content, and is removed
// from it, by either pointer.
TEST_F(ScrollStripTest, AChildAddedThroughANodePointerScrollsWithTheContent) {
    struct Case {
        const char* route;
        Node* (*add)(ScrollStrip& strip, Ref<Node> child);
    };
    const Case cases[] = {
        {"ScrollStrip*, owned", [](ScrollStrip& st, Ref<Node> c) { return st.addChild(std::move(c), 0); }},
        {"Node*, owned",
         [](ScrollStrip& st, Ref<Node> c) { return static_cast<Node&>(st).addChild(std::move(c)); }},
        {"Node*, owned with tag",
         [](ScrollStrip& st, Ref<Node> c) { return static_cast<Node&>(st).addChild(std::move(c), 0, 7); }},
        {"Node*, re-attached",
         [](ScrollStrip& st, Ref<Node> c) {
             static_cast<Node&>(st).addChild(c.get(), 0);
             return c.get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        Ref<ScrollStrip> strip = ScrollStrip::create();
        strip->setContentSize({200, 300});
        strip->setInnerContainerSize({200, 600});
        ScrollStrip* st = scene->addChild(strip);
        st->jumpToBottom();
        Ref<Node> child = Node::create();
        child->setPosition({50, 100});
        Node* added = c.add(*st, child);
        ASSERT_EQ(added, child.get());
        EXPECT_EQ(added->getParent(), st->getInnerContainer());
        EXPECT_EQ(st->getChildrenCount(), 1u);
        const Vec2 before = added->convertToWorldSpace({0, 0});
        st->jumpToTop();  // the content moves 300 units down
        const Vec2 after = added->convertToWorldSpace({0, 0});
        EXPECT_FLOAT_EQ(after.x, before.x);
        EXPECT_FLOAT_EQ(after.y, before.y - 300.f);

        // Removal agrees too, and never takes the container away.
        static_cast<Node*>(st)->removeChild(added);
        EXPECT_EQ(added->getParent(), nullptr);
        EXPECT_EQ(st->getChildrenCount(), 0u);
        st->addChild(child);
        static_cast<Node*>(st)->removeAllChildren();
        EXPECT_EQ(st->getChildrenCount(), 0u);
        ASSERT_NE(st->getInnerContainer(), nullptr);
        EXPECT_EQ(st->getInnerContainer()->getParent(), st);
        scene->removeChild(st);
    }
}

TEST_F(ScrollStripTest, BounceOvershootsAndSpringsBack) {
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({200, 300});
    strip->setInnerContainerSize({200, 600});
    strip->setBounceEnabled(true);
    ScrollStrip* st = scene->addChild(strip);
    st->jumpToBottom();
    h.press({100, 100});
    for (int i = 1; i <= 10; ++i) h.move({100, 100.f + 10.f * float(i)});
    EXPECT_GT(st->getInnerContainerPosition().y, 0.f);  // pulled past the bottom limit
    h.release({100, 200});
    h.advance(0.5);
    EXPECT_NEAR(st->getInnerContainerPosition().y, 0.f, 1e-3);
}

TEST_F(ScrollStripTest, HorizontalJumpsAndClamp) {
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setDirection(ScrollDirection::Horizontal);
    strip->setInertiaEnabled(false);
    strip->setContentSize({300, 100});
    strip->setInnerContainerSize({1000, 100});
    ScrollStrip* st = scene->addChild(strip);
    st->jumpToRight();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, -700.f);
    st->jumpToLeft();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, 0.f);
    h.drag({200, 50}, {100, 80}, 0.2);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, -100.f);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, 0.f);
    h.drag({100, 50}, {290, 50}, 0.2);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, 0.f);  // no bounce: clamped
}

TEST_F(ScrollStripTest, FlickGlidesOnAndSlowsDown) {
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({200, 300});
    strip->setInnerContainerSize({200, 3000});
    ScrollStrip* st = scene->addChild(strip);
    st->jumpToBottom();
    // 150 units in 0.1 s: 1500 units a second at release.
    h.drag({100, 250}, {100, 100}, 0.1);
    const float atRelease = st->getInnerContainerPosition().y;
    EXPECT_TRUE(st->isAutoScrolling());
    h.frames(1);
    const float step1 = atRelease - st->getInnerContainerPosition().y;
    h.frames(10);
    const float before = st->getInnerContainerPosition().y;
    h.frames(1);
    const float step2 = before - st->getInnerContainerPosition().y;
    EXPECT_GT(step1, 10.f);
    EXPECT_GT(step2, 0.f);
    EXPECT_LT(step2, step1);  // slowing down
    h.advance(5);
    EXPECT_FALSE(st->isAutoScrolling());
    // Never past the limits without bounce.
    EXPECT_GE(st->getInnerContainerPosition().y, 300.f - 3000.f);
    // A touch stops a glide at once.
    st->jumpToBottom();
    h.drag({100, 250}, {100, 100}, 0.1);
    h.press({100, 150});
    const float held = st->getInnerContainerPosition().y;
    h.frames(5);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, held);
    h.release({100, 150});
    EXPECT_FALSE(st->isAutoScrolling());
    // A drag that rests before release does not glide.
    h.dragAndHold({100, 250}, {100, 150}, 0.1);
    EXPECT_FALSE(st->isAutoScrolling());
}
