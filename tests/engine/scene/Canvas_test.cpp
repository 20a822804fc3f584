// The render-to-texture canvas: passes recorded between begin() and end(), erase blends, clears,
// and the canvas drawn as its texture.
#include "engine/scene/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Remembers what the engine hands to the renderer.
struct RecordingRenderer : Renderer {
    // Holds one copy per submission, so its size counts the hand-overs and a list stays readable
    // after the call that delivered it.
    std::vector<DrawList> canvasLists;
    void renderCanvasPasses(const DrawList& list) override { canvasLists.push_back(list); }
};

}  // namespace

TEST(Canvas, RecordsPassesAndRendersAtEnd) {
    RecordingRenderer r;
    test::HarnessOptions o;
    o.renderer = &r;
    test::Harness h(o);
    h.writePicture("stamp.png", 10, 10);
    h.runScene(Scene::create());
    Ref<Canvas> canvas = Canvas::create(640, 1136);
    Canvas* c = h.runningScene()->addChild(canvas);
    c->setPosition(320, 568);
    // A stamp never attached to the scene graph, drawn with its own transform.
    Ref<Sprite> stamp = Sprite::create("stamp.png");
    stamp->setPosition(100, 200);
    stamp->setScale(2);
    // The second sprite shows the same picture, so the different blend is what keeps the two draws
    // in separate commands.
    stamp->setBlendFunc(BlendFunc::erase());
    Layer* far = h.runningScene()->addChild(Layer::create());
    far->setPosition(1000, 1000);  // the parent's position is not used
    Sprite* attached = far->addChild(Sprite::create("stamp.png"));
    attached->setPosition(50, 50);
    c->begin();
    c->drawNode(stamp.get());
    c->drawNode(attached);
    EXPECT_TRUE(r.canvasLists.empty());  // nothing until end()
    c->end();
    ASSERT_EQ(r.canvasLists.size(), 1u);
    const DrawList& dl = r.canvasLists[0];
    ASSERT_EQ(dl.canvasPasses.size(), 1u);
    EXPECT_EQ(dl.canvasPasses[0].target, c->getTexture());
    EXPECT_FALSE(dl.canvasPasses[0].clear);
    ASSERT_EQ(dl.commands.size(), 2u);
    EXPECT_EQ(dl.commands[0].blend, BlendFunc::erase());
    EXPECT_EQ(dl.commands[1].blend, BlendFunc::alphaPremultiplied());
    EXPECT_NEAR(dl.vertices[0].x, 90, 1e-3);  // 100 - 10 * 2 / 2
    EXPECT_NEAR(dl.vertices[0].y, 190, 1e-3);
    // A sprite takes six vertices, so index 6 opens the second one: 50 - 10 / 2 = 45. Had the
    // layer's position counted, this would be 1045.
    EXPECT_NEAR(dl.vertices[6].x, 45, 1e-3);
    EXPECT_EQ(c->drawCount(), 2u);
    // A clear outside begin() and end() is submitted at once, as a second list. That push may move
    // the vector's storage, so `dl` must not be read from here on.
    c->clear();
    ASSERT_EQ(r.canvasLists.size(), 2u);
    EXPECT_TRUE(r.canvasLists[1].canvasPasses[0].clear);
    EXPECT_EQ(r.canvasLists[1].canvasPasses[0].clearColor, (Color4B{0, 0, 0, 0}));
    // The canvas shows its texture centred on its position.
    h.frames(1);
    // A 640 × 1136 quad centred on (320, 568) has its corner at (320 - 320, 568 - 568), the
    // origin.
    const auto& fv = h.director().getDrawList().vertices;
    ASSERT_FALSE(fv.empty());
    EXPECT_NEAR(fv[0].x, 0, 1e-3);
    EXPECT_NEAR(fv[0].y, 0, 1e-3);
}

TEST(Canvas, ConsecutiveStampsOfOnePictureAndBlendShareOneCommand) {
    RecordingRenderer r;
    test::HarnessOptions o;
    o.renderer = &r;
    test::Harness h(o);
    h.writePicture("stamp.png", 10, 10);
    h.writePicture("other.png", 10, 10);
    h.runScene(Scene::create());
    Canvas* c = h.runningScene()->addChild(Canvas::create(640, 1136));
    Ref<Sprite> stamp = Sprite::create("stamp.png");
    stamp->setBlendFunc(BlendFunc::erase());
    Ref<Sprite> other = Sprite::create("other.png");
    c->begin();
    for (int k = 0; k < 5; ++k) {
        // One node is moved and redrawn before end(), so drawNode() has to take its transform at
        // the call; reading it at end() would put all five stamps in one place.
        stamp->setPosition(100.f + float(k), 200);
        c->drawNode(stamp.get());
    }
    c->drawNode(other.get());
    // Same picture and blend as the first run, but `other` was drawn in between. Joining this
    // stamp to that run would put it beneath `other`, so it needs a third command.
    stamp->setPosition(300, 300);
    c->drawNode(stamp.get());
    c->end();
    ASSERT_EQ(r.canvasLists.size(), 1u);
    const DrawList& dl = r.canvasLists[0];
    // Five stamps in one command, in order; a different picture breaks the run.
    ASSERT_EQ(dl.commands.size(), 3u);
    EXPECT_EQ(dl.commands[0].vertexCount, 5u * 6u);
    EXPECT_NEAR(dl.vertices[0].x, 95, 1e-3);
    // The fifth stamp starts at vertex 24 and is centred on x = 104, so its left edge is 104 - 5 =
    // 99.
    EXPECT_NEAR(dl.vertices[4 * 6].x, 99, 1e-3);
    EXPECT_EQ(dl.commands[1].vertexCount, 6u);
    EXPECT_EQ(dl.commands[2].vertexCount, 6u);
    EXPECT_EQ(dl.canvasPasses[0].commandCount, 3u);
    // Counts nodes drawn, 5 + 1 + 1, not the three commands they were packed into.
    EXPECT_EQ(c->drawCount(), 7u);
}

TEST(Canvas, KnowsTheBoxItHasDrawnInto) {
    RecordingRenderer r;
    test::HarnessOptions o;
    o.renderer = &r;
    test::Harness h(o);
    h.writePicture("stamp.png", 10, 10);
    h.runScene(Scene::create());
    Canvas* c = h.runningScene()->addChild(Canvas::create(64, 64));
    auto box = [c] {
        const int* b = c->getTexture()->drawnBox;
        return std::vector<int>{b[0], b[1], b[2], b[3]};
    };
    EXPECT_EQ(box(), (std::vector<int>{0, 0, 0, 0})) << "a new canvas is transparent";
    Ref<Sprite> stamp = Sprite::create("stamp.png");
    Ref<Sprite> eraser = Sprite::create("stamp.png");
    eraser->setBlendFunc(BlendFunc::erase());
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> box;
    };
    // The steps share one canvas and the box grows by union until a clear, so their order matters;
    // an eraser adds no colour and leaves it alone. In the two-stamp pass, 15..27 × 24..36 and
    // 34..46 × 4..16 join 14..26 × 24..36 to give 14..46 × 4..36, hence 32 × 32. Past the edge,
    // 56..68 is cut at 64, which gives 50 × 60.
    const Step steps[] = {
        // Covers 15..25 × 25..35; a pixel of margin each side, rounded outwards.
        {"a stamp", [&] { stamp->setPosition(20, 30), c->drawNode(stamp.get()); }, {14, 24, 12, 12}},
        {"an eraser elsewhere",
         [&] { eraser->setPosition(50, 50), c->drawNode(eraser.get()); },
         {14, 24, 12, 12}},
        {"a second stamp in the same pass",
         [&] {
             c->begin();
             stamp->setPosition(21, 30), c->drawNode(stamp.get());
             stamp->setPosition(40, 10), c->drawNode(stamp.get());
             c->end();
         },
         {14, 4, 32, 32}},
        {"a stamp past the edge",
         [&] { stamp->setPosition(62, 62), c->drawNode(stamp.get()); },
         {14, 4, 50, 60}},
        {"cleared to nothing", [&] { c->clear(); }, {0, 0, 0, 0}},
        {"cleared to a colour",
         [&] {
             // A colour fill reaches the whole canvas. Width and height of -1 mark a box without
             // known bounds, and later stamps cannot narrow it.
             c->clear({10, 0, 0, 255});
         },
         {0, 0, -1, -1}},
        {"then drawn on: still anywhere",
         [&] { stamp->setPosition(20, 30), c->drawNode(stamp.get()); },
         {0, 0, -1, -1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(box(), s.box);
    }
}
