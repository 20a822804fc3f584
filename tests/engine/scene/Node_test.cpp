// Node transforms, bounding boxes and space conversions, worked out by hand.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Widget.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// One row of the table: the settings given to a node and the box they must produce. Rotation is in
// degrees, clockwise when positive.
struct BoxCase {
    const char* what;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect box;  // expected bounding box in the parent's space
};

// The tolerance absorbs float rounding from sines and cosines in rotated cases. EXPECT rather than
// ASSERT lets one failing case report all the sides that are off.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3) << what;
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

class TransformTest : public test::HarnessTest {};

}  // namespace

TEST_F(TransformTest, BoundingBoxTable) {
    // The anchor is the fixed point of scaling and rotation. For "scaled about the anchor", 100 *
    // 2 = 200 wide and 50 * 0.5 = 25 high around (200, 300) gives the corner (100, 287.5).
    // "Rotated about corner" sends the far end (100, 0) to (0, -100), so y runs from 20 - 100 =
    // -80 up to 20. With the anchor ignored for position, the anchor point itself sits at (320,
    // 568) and half scale leaves 320 - 160 = 160 and 568 - 284 = 284.
    const BoxCase cases[] = {
        {"plain at origin", {100, 50}, {0, 0}, {0, 0}, 1, 1, 0, false, {0, 0, 100, 50}},
        {"centred anchor", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, false, {150, 275, 100, 50}},
        {"scaled about the anchor",
         {100, 50},
         {0.5f, 0.5f},
         {200, 300},
         2,
         0.5f,
         0,
         false,
         {100, 287.5f, 200, 25}},
        // 90 degrees clockwise: the 100-wide side becomes vertical.
        {"rotated 90", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, false, {175, 250, 50, 100}},
        // Anchor at the bottom-left corner, rotated 90 clockwise: the box hangs below the position.
        {"rotated about corner", {100, 50}, {0, 0}, {10, 20}, 1, 1, 90, false, {10, -80, 50, 100}},
        {"rotated 45",
         {100, 100},
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         45,
         false,
         {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
        {"negative scale mirrors", {100, 50}, {0, 0}, {0, 0}, -1, 1, 0, false, {-100, 0, 100, 50}},
        // Ignoring the anchor: position is the bottom-left corner when unscaled...
        {"ignores anchor", {640, 1136}, {0.5f, 0.5f}, {0, 0}, 1, 1, 0, true, {0, 0, 640, 1136}},
        // ...and scaling happens about the centre.
        {"ignores anchor scaled",
         {640, 1136},
         {0.5f, 0.5f},
         {0, 0},
         0.5f,
         0.5f,
         0,
         true,
         {160, 284, 320, 568}},
        {"ignores anchor, anchor (0.5, 0)",
         {640, 1136},
         {0.5f, 0},
         {0, 0},
         1,
         0.5f,
         0,
         true,
         {0, 0, 640, 568}},
        {"ignores anchor moved", {640, 1136}, {0.5f, 0.5f}, {10, -20}, 1, 1, 0, true, {10, -20, 640, 1136}},
    };
    for (const auto& c : cases) {
        // A new node per row, so no setting carries over from the row before.
        Ref<Node> n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectRect(n->getBoundingBox(), c.box, c.what);
    }
}

TEST_F(TransformTest, DefaultsByNodeKind) {
    // Set before the layer is created, because the layer's default size is expected to equal the
    // design size.
    h.director().setDesignResolutionSize(640, 1136);
    Ref<Layer> layer = Layer::create();
    // The two defaults work together: a layer at (0, 0) covers the screen from its corner, yet
    // scales and rotates about its centre.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Node::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(ScrollStrip::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(Sprite::create()->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(Node::create()->getTag(), -1);
    EXPECT_EQ(Node::create()->getName(), "");
}

TEST_F(TransformTest, ConversionsThroughNestedParents) {
    h.director().setDesignResolutionSize(640, 1136);
    Ref<Layer> layer = Layer::create();
    layer->setScale(0.5f);  // about (320, 568)
    Ref<Node> holder = Node::create();
    holder->setPosition(100, 200);
    holder->setRotation(90);
    Node* inner = layer->addChild(holder);
    Ref<Sprite> s = Sprite::create();
    s->setPosition(10, 0);
    Node* sp = inner->addChild(s);
    // holder space (10, 0) → rotated clockwise 90 → (0, -10) → +(100, 200) → layer (100, 190)
    // layer → world: (320 + (100 - 320) * 0.5, 568 + (190 - 568) * 0.5) = (210, 379)
    const Vec2 w = sp->getParent()->convertToWorldSpace(sp->getPosition());
    EXPECT_NEAR(w.x, 210, 1e-3);
    EXPECT_NEAR(w.y, 379, 1e-3);
    // Runs the same chain backwards, so both the half scale and the rotation have to be inverted
    // to return to (10, 0).
    const Vec2 back = sp->getParent()->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // A cached transform follows later changes.
    holder->setRotation(0);
    // The change was made on the holder, between the layer and the sprite, after its transform had
    // been used. Without the rotation the point is (110, 200) in the layer, which gives (215, 384)
    // in the world; a stale transform would still give (210, 379).
    const Vec2 w2 = sp->getParent()->convertToWorldSpace(sp->getPosition());
    EXPECT_NEAR(w2.x, 320 + (110 - 320) * 0.5f, 1e-3);
    EXPECT_NEAR(w2.y, 568 + (200 - 568) * 0.5f, 1e-3);
}

TEST_F(TransformTest, DisplayedOpacityCascades) {
    Ref<Node> a = Node::create();
    Ref<Node> b = Node::create();
    Ref<Node> c = Node::create();
    a->setOpacity(128);
    b->setOpacity(128);
    c->setOpacity(255);
    Node* bb = a->addChild(b);
    Node* cc = bb->addChild(c);
    EXPECT_EQ(cc->getDisplayedOpacity(), 255);  // nobody cascades
    // The flag belongs to the node that hands its opacity down, not to the one receiving it. With
    // `b` alone cascading, `c` shows 255 * 128 / 255 = 128, and the opacity of `a` does not reach
    // it yet.
    bb->setCascadeOpacityEnabled(true);
    EXPECT_EQ(cc->getDisplayedOpacity(), 128);
    a->setCascadeOpacityEnabled(true);
    EXPECT_EQ(cc->getDisplayedOpacity(), 64);  // 255 * 128/255 * 128/255
}

TEST_F(TransformTest, VisibleWithAncestorsTable) {
    // A three-deep chain: layer > node > sprite; each case hides some of them.
    struct Case {
        const char* what;
        bool layer, middle, leaf;
        bool shown;
    };
    const Case cases[] = {
        {"all visible", true, true, true, true},
        {"the leaf hidden", true, true, false, false},
        {"the middle hidden", true, false, true, false},
        {"the top hidden", false, true, true, false},
        {"only the leaf visible", false, false, true, false},
    };
    for (const Case& c : cases) {
        // The chain is built anew for each case, and the flags are set only once it is complete.
        auto layer = Layer::create();
        Node* middle = layer->addChild(Node::create());
        Sprite* leaf = middle->addChild(Sprite::create());
        layer->setVisible(c.layer);
        middle->setVisible(c.middle);
        leaf->setVisible(c.leaf);
        // One hidden node anywhere on the way up is enough to hide the leaf, whatever its own flag
        // says.
        EXPECT_EQ(leaf->isVisibleWithAncestors(), c.shown) << c.what;
        EXPECT_EQ(leaf->isVisible(), c.leaf) << c.what << ": its own flag is left alone";
    }
}

TEST_F(TransformTest, ChildOfTypeFindsTheFirstDirectChild) {
    auto root = Node::create();
    EXPECT_EQ(root->getChildOfType<Layer>(), nullptr) << "no children";
    Node* plain = root->addChild(Node::create());
    // A layer below a plain child is not a direct child: not found.
    plain->addChild(Layer::create());
    EXPECT_EQ(root->getChildOfType<Layer>(), nullptr);
    Layer* first = root->addChild(Layer::create());
    root->addChild(Layer::create());
    // Two direct layers qualify; the one added earlier wins.
    EXPECT_EQ(root->getChildOfType<Layer>(), first);
    EXPECT_EQ(root->getChildOfType<Node>(), plain) << "every child is a node: the first one";
    // There are children, but none of the type asked for: the answer is null, the same as for a
    // node without children.
    EXPECT_EQ(root->getChildOfType<Sprite>(), nullptr);
}
