// Buttons: hit tests in world space, ended vs cancelled, disabled and grey looks, the front
// button swallowing, the press zoom and the pictures by state.
#include "engine/scene/Widget.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

using T = TouchEventType;

class ButtonTest : public test::StageTest {};

}  // namespace

TEST_F(ButtonTest, EndedInsideCancelledOutside) {
    std::vector<T> seen;
    Button* b = test::addButton(scene.get(), {100, 100}, {40, 40}, seen);
    h.tap({110, 110});
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Ended}));
    seen.clear();
    // The box reaches from 80 to 120 on both axes. Dragging out of it drops the highlight, but the
    // button keeps receiving the touch: it still gets Moved, and the release outside arrives as
    // Canceled instead of Ended.
    h.press({100, 100});
    EXPECT_TRUE(b->isHighlighted());
    h.move({300, 300});
    EXPECT_FALSE(b->isHighlighted());
    h.release({300, 300});
    EXPECT_EQ(seen, (std::vector<T>{T::Began, T::Moved, T::Canceled}));
    seen.clear();
    h.tap({130, 130});  // outside the 40 x 40 box centred on (100, 100)
    EXPECT_TRUE(seen.empty());
}

TEST_F(ButtonTest, HitTestFollowsScaledRotatedParents) {
    std::vector<T> seen;
    Ref<Layer> layer = Layer::create();
    layer->setScale(0.5f);  // about (320, 568)
    Layer* l = scene->addChild(layer);
    // The layer halves distances from its pivot: x is 320 + (120 - 320) x 0.5 = 220 and y is 568 +
    // (168 - 568) x 0.5 = 368. The box on screen runs from 195 to 245 and from 343 to 393.
    test::addButton(l, {120, 168}, {100, 100}, seen);  // world centre (220, 368), 50 x 50 on screen
    h.tap({240, 388});
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    h.tap({250, 400});  // inside the unscaled box, outside the scaled one
    EXPECT_TRUE(seen.empty());
}

TEST_F(ButtonTest, DisabledHiddenAndGrey) {
    std::vector<T> seen;
    Button* b = test::addButton(scene.get(), {100, 100}, {40, 40}, seen);
    b->setEnabled(false);
    EXPECT_TRUE(b->isBright());  // disabled but still bright
    h.tap({100, 100});
    EXPECT_TRUE(seen.empty());
    b->setEnabled(true);
    b->setBright(false);  // grey look, still reacts
    h.tap({100, 100});
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    Ref<Node> holder = Node::create();
    Node* hold = scene->addChild(holder);
    std::vector<T> seen2;
    test::addButton(hold, {300, 300}, {40, 40}, seen2);
    // Only the parent is hidden; the button's own flag is untouched, so the hit test has to look
    // at its ancestors too.
    hold->setVisible(false);
    h.tap({300, 300});
    EXPECT_TRUE(seen2.empty());
}

TEST_F(ButtonTest, FrontButtonSwallows) {
    std::vector<T> back, front;
    test::addButton(scene.get(), {100, 100}, {40, 40}, back);
    test::addButton(scene.get(), {110, 110}, {40, 40}, front);
    // The point lies in both boxes, 80 to 120 and 90 to 130. With equal z the button added later
    // is in front and takes the whole touch.
    h.tap({105, 105});
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(front.size(), 2u);
}

// The drawn width while pressed is the picture's 40 times (1 + zoom): 0.1 gives 44, 0.5 gives 60,
// and 0 leaves it at 40. Each case builds its own harness and scene, so no earlier button adds
// vertices.
TEST(Button, PressZoomGrowsThePictureOnly) {
    struct Case {
        float zoom;
        float width;  // drawn width while pressed
    } cases[] = {{0.1f, 44.f}, {0.f, 40.f}, {0.5f, 60.f}};
    for (const auto& c : cases) {
        test::Harness h;
        Ref<Scene> scene = Scene::create();
        h.runScene(scene);
        h.writePicture("b.png", 40, 20);
        Ref<Button> b = Button::create("b.png");
        b->setPosition(100, 100);
        b->setZoomScale(c.zoom);
        Button* btn = scene->addChild(b);
        h.press({100, 100});
        const auto& v = h.director().getDrawList().vertices;
        ASSERT_EQ(v.size(), 6u);
        // Vertices 0 and 1 are the two ends of one horizontal edge, so their distance is the drawn
        // width. The node's scale and content size must stay as they were, which keeps the zoom
        // out of layout.
        EXPECT_NEAR(v[1].x - v[0].x, c.width, 1e-3) << c.zoom;
        EXPECT_FLOAT_EQ(btn->getScaleX(), 1.f);
        EXPECT_EQ(btn->getContentSize(), Size(40, 20));
        h.release({100, 100});
        EXPECT_NEAR(h.director().getDrawList().vertices[1].x - h.director().getDrawList().vertices[0].x, 40.f,
                    1e-3);
    }
}

TEST_F(ButtonTest, PicturesByState) {
    h.writePicture("n.png", 40, 20);
    h.writePicture("p.png", 40, 20);
    h.writePicture("d.png", 40, 20);
    Button* b = scene->addChild(Button::create("n.png", "p.png", "d.png"));
    b->setPosition(100, 100);
    EXPECT_EQ(b->getCurrentFile(), "n.png");
    h.press({100, 100});
    EXPECT_EQ(b->getCurrentFile(), "p.png");
    h.release({100, 100});
    // The third picture follows brightness, not the enabled flag. The two are switched separately
    // here to show that setEnabled(false) alone does not select it.
    b->setBright(false);
    EXPECT_EQ(b->getCurrentFile(), "d.png");
    b->setBright(true);
    b->setEnabled(false);
    EXPECT_EQ(b->getCurrentFile(), "n.png");  // disabled but bright keeps its normal look
}
