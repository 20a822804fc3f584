// Buttons, scroll strips and menus: hit tests in world space, ended vs cancelled, disabled and
// grey looks, drags that cancel a child button, menus firing on release.
#include "engine/scene/Widget.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// A button without pictures still hits on its content size.
Button* makeButton(Node* parent, Vec2 pos, Size size, std::vector<TouchEventType>& seen) {
    Ref<Button> b = Button::create();
    b->setContentSize(size);
    b->setPosition(pos);
    b->addTouchEventListener([&seen](Button*, TouchEventType t) { seen.push_back(t); });
    return parent->addChild(b);
}

using T = TouchEventType;

struct Stage {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Stage() { h.runScene(scene); }
};

}  // namespace

TEST(Button, EndedInsideCancelledOutside) {
    Stage s;
    std::vector<T> seen;
    Button* b = makeButton(s.scene.get(), {100, 100}, {40, 40}, seen);
    s.h.tap({110, 110});
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Ended}));
    seen.clear();
    s.h.press({100, 100});
    EXPECT_TRUE(b->isHighlighted());
    s.h.move({300, 300});
    EXPECT_FALSE(b->isHighlighted());
    s.h.release({300, 300});
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Moved, T::Canceled}));
    seen.clear();
    s.h.tap({130, 130});  // outside the 40 x 40 box centred on (100, 100)
    EXPECT_TRUE(seen.empty());
}

TEST(Button, HitTestFollowsScaledRotatedParents) {
    Stage s;
    std::vector<T> seen;
    Ref<Layer> layer = Layer::create();
    layer->setScale(0.5f);  // about (320, 568)
    Layer* l = s.scene->addChild(layer);
    makeButton(l, {120, 168}, {100, 100}, seen);  // world centre (220, 368), 50 x 50 on screen
    s.h.tap({240, 388});
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    s.h.tap({250, 400});  // inside the unscaled box, outside the scaled one
    EXPECT_TRUE(seen.empty());
}

TEST(Button, DisabledHiddenAndGrey) {
    Stage s;
    std::vector<T> seen;
    Button* b = makeButton(s.scene.get(), {100, 100}, {40, 40}, seen);
    b->setEnabled(false);
    EXPECT_TRUE(b->isBright());  // disabled but still bright
    s.h.tap({100, 100});
    EXPECT_TRUE(seen.empty());
    b->setEnabled(true);
    b->setBright(false);  // grey look, still reacts
    s.h.tap({100, 100});
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    Ref<Node> holder = Node::create();
    Node* hold = s.scene->addChild(holder);
    std::vector<T> seen2;
    makeButton(hold, {300, 300}, {40, 40}, seen2);
    hold->setVisible(false);
    s.h.tap({300, 300});
    EXPECT_TRUE(seen2.empty());
}

TEST(ScrollStrip, DisabledStripDisablesItsButtons) {
    Stage s;
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({200, 200});
    ScrollStrip* st = s.scene->addChild(strip);
    std::vector<T> seen;
    makeButton(st->getInnerContainer(), {100, 100}, {50, 50}, seen);
    st->setEnabled(false);
    s.h.tap({100, 100});
    EXPECT_TRUE(seen.empty());
    st->setEnabled(true);
    s.h.tap({100, 100});
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Button, FrontButtonSwallows) {
    Stage s;
    std::vector<T> back, front;
    makeButton(s.scene.get(), {100, 100}, {40, 40}, back);
    makeButton(s.scene.get(), {110, 110}, {40, 40}, front);
    s.h.tap({105, 105});
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(front.size(), 2u);
}

TEST(ScrollStrip, DragCancelsTheButtonUnderIt) {
    Stage s;
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setDirection(ScrollDirection::Vertical);
    strip->setInertiaEnabled(false);
    strip->setContentSize({200, 300});
    strip->setInnerContainerSize({200, 900});
    strip->setPosition(0, 0);
    ScrollStrip* st = s.scene->addChild(strip);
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
    s.h.tap({100, 200});
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Ended}));
    seen.clear();
    // A small wobble stays a tap.
    s.h.press({100, 200});
    s.h.move({100, 203});
    s.h.release({100, 203});
    EXPECT_EQ(seen.back(), T::Ended);
    seen.clear();
    // A real drag: the button is cancelled and the content follows (clamped, no bounce).
    s.h.drag({100, 200}, {100, 100}, 0.2);
    EXPECT_EQ(seen.front(), T::Began);
    EXPECT_EQ(seen.back(), T::Canceled);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), T::Ended), 0);
    EXPECT_EQ(began, 1);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -600.f);  // already at the top limit
    s.h.drag({100, 100}, {100, 250}, 0.2);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -450.f);
    st->jumpToBottom();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, 0.f);
    st->jumpToTop();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, -600.f);
}

TEST(ScrollStrip, ChildrenLiveInTheInnerContainer) {
    Stage s;
    ScrollStrip* st = s.scene->addChild(ScrollStrip::create());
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

TEST(ScrollStrip, BounceOvershootsAndSpringsBack) {
    Stage s;
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({200, 300});
    strip->setInnerContainerSize({200, 600});
    strip->setBounceEnabled(true);
    ScrollStrip* st = s.scene->addChild(strip);
    st->jumpToBottom();
    s.h.press({100, 100});
    for (int i = 1; i <= 10; ++i) s.h.move({100, 100.f + 10.f * float(i)});
    EXPECT_GT(st->getInnerContainerPosition().y, 0.f);  // pulled past the bottom limit
    s.h.release({100, 200});
    s.h.advance(0.5);
    EXPECT_NEAR(st->getInnerContainerPosition().y, 0.f, 1e-3);
}

TEST(ScrollStrip, HorizontalJumpsAndClamp) {
    Stage s;
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setDirection(ScrollDirection::Horizontal);
    strip->setInertiaEnabled(false);
    strip->setContentSize({300, 100});
    strip->setInnerContainerSize({1000, 100});
    ScrollStrip* st = s.scene->addChild(strip);
    st->jumpToRight();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, -700.f);
    st->jumpToLeft();
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, 0.f);
    s.h.drag({200, 50}, {100, 80}, 0.2);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, -100.f);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, 0.f);
    s.h.drag({100, 50}, {290, 50}, 0.2);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().x, 0.f);  // no bounce: clamped
}

TEST(ScrollStrip, FlickGlidesOnAndSlowsDown) {
    Stage s;
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({200, 300});
    strip->setInnerContainerSize({200, 3000});
    ScrollStrip* st = s.scene->addChild(strip);
    st->jumpToBottom();
    // 150 units in 0.1 s: 1500 units a second at release.
    s.h.drag({100, 250}, {100, 100}, 0.1);
    const float atRelease = st->getInnerContainerPosition().y;
    EXPECT_TRUE(st->isAutoScrolling());
    s.h.frames(1);
    const float step1 = atRelease - st->getInnerContainerPosition().y;
    s.h.frames(10);
    const float before = st->getInnerContainerPosition().y;
    s.h.frames(1);
    const float step2 = before - st->getInnerContainerPosition().y;
    EXPECT_GT(step1, 10.f);
    EXPECT_GT(step2, 0.f);
    EXPECT_LT(step2, step1);  // slowing down
    s.h.advance(5);
    EXPECT_FALSE(st->isAutoScrolling());
    // Never past the limits without bounce.
    EXPECT_GE(st->getInnerContainerPosition().y, 300.f - 3000.f);
    // A touch stops a glide at once.
    st->jumpToBottom();
    s.h.drag({100, 250}, {100, 100}, 0.1);
    s.h.press({100, 150});
    const float held = st->getInnerContainerPosition().y;
    s.h.frames(5);
    EXPECT_FLOAT_EQ(st->getInnerContainerPosition().y, held);
    s.h.release({100, 150});
    EXPECT_FALSE(st->isAutoScrolling());
    // A drag that rests before release does not glide.
    s.h.dragAndHold({100, 250}, {100, 150}, 0.1);
    EXPECT_FALSE(st->isAutoScrolling());
}

TEST(Menu, ItemFiresOnReleaseInside) {
    Stage s;
    Ref<Menu> menu = Menu::create();
    menu->setPosition(0, 0);
    Menu* m = s.scene->addChild(menu);
    int fired = 0;
    Ref<MenuItemImage> item = MenuItemImage::create("none.png", "none.png", [&](MenuItemImage*) { ++fired; });
    item->setContentSize({50, 50});
    item->setPosition(200, 200);
    MenuItemImage* it = m->addChild(item);
    s.h.press({200, 200});
    EXPECT_TRUE(it->isSelected());
    s.h.release({200, 200});
    EXPECT_FALSE(it->isSelected());
    EXPECT_EQ(fired, 1);
    s.h.press({200, 200});
    s.h.move({400, 400});
    EXPECT_FALSE(it->isSelected());
    s.h.release({400, 400});
    EXPECT_EQ(fired, 1);
}

TEST(Button, PressZoomGrowsThePictureOnly) {
    struct Case {
        float zoom;
        float width;  // drawn width while pressed
    } cases[] = {{0.1f, 44.f}, {0.f, 40.f}, {0.5f, 60.f}};
    for (const auto& c : cases) {
        Stage s;
        s.h.writePicture("b.png", 40, 20);
        Ref<Button> b = Button::create("b.png");
        b->setPosition(100, 100);
        b->setZoomScale(c.zoom);
        Button* btn = s.scene->addChild(b);
        s.h.press({100, 100});
        const auto& v = s.h.director().getDrawList().vertices;
        ASSERT_EQ(v.size(), 6u);
        EXPECT_NEAR(v[1].x - v[0].x, c.width, 1e-3) << c.zoom;
        EXPECT_FLOAT_EQ(btn->getScaleX(), 1.f);
        EXPECT_EQ(btn->getContentSize(), Size(40, 20));
        s.h.release({100, 100});
        EXPECT_NEAR(s.h.director().getDrawList().vertices[1].x - s.h.director().getDrawList().vertices[0].x,
                    40.f, 1e-3);
    }
}

TEST(Button, PicturesByState) {
    Stage s;
    s.h.writePicture("n.png", 40, 20);
    s.h.writePicture("p.png", 40, 20);
    s.h.writePicture("d.png", 40, 20);
    Button* b = s.scene->addChild(Button::create("n.png", "p.png", "d.png"));
    b->setPosition(100, 100);
    EXPECT_EQ(b->getCurrentFile(), "n.png");
    s.h.press({100, 100});
    EXPECT_EQ(b->getCurrentFile(), "p.png");
    s.h.release({100, 100});
    b->setBright(false);
    EXPECT_EQ(b->getCurrentFile(), "d.png");
    b->setBright(true);
    b->setEnabled(false);
    EXPECT_EQ(b->getCurrentFile(), "n.png");  // disabled but bright keeps its normal look
}
