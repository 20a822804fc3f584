// Particle emitters, progress indicators and the render-to-texture canvas.
#include "engine/scene/Particles.h"

#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

const char* kBurst = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>0.5</real>
<key>maxParticles</key><integer>20</integer>
<key>particleLifespan</key><real>1.0</real>
<key>speed</key><real>100</real>
<key>angle</key><real>90</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>2</real>
<key>textureFileName</key><string>dot.png</string>
<key>emitterType</key><integer>0</integer>
</dict></plist>)";

// Remembers what the engine hands to the renderer.
struct RecordingRenderer : Renderer {
    std::vector<DrawList> canvasLists;
    void renderCanvasPasses(const DrawList& list) override { canvasLists.push_back(list); }
};

}  // namespace

TEST(Particles, EmitsForItsDurationAndThenDies) {
    test::Harness h;
    h.writePicture("dot.png", 4, 4);
    h.writeFile("burst.plist", kBurst);
    h.runScene(Scene::create());
    Particles* p = h.runningScene()->addChild(Particles::create("burst.plist"));
    p->setPosition(100, 100);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    h.advance(0.25);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_LE(p->getParticleCount(), 20u);
    h.advance(0.3);
    EXPECT_FALSE(p->isActive());           // duration over
    EXPECT_GT(p->getParticleCount(), 0u);  // live particles finish
    EXPECT_FALSE(h.director().getDrawList().commands.empty());
    h.advance(1.1);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    h.advance(0.1);
    EXPECT_GT(p->getParticleCount(), 0u);
    p->stopSystem();
    const size_t left = p->getParticleCount();
    h.advance(0.1);
    EXPECT_LE(p->getParticleCount(), left);
}

TEST(Particles, GravityPullsParticlesDown) {
    ParticleConfig c;
    c.maxParticles = 100;  // with a life of 1 s: 100 a second
    c.life = 1;
    c.speed = 0;
    c.gravityY = -100;
    c.duration = -1;
    test::Harness h;
    h.writePicture("dot.png", 4, 4);
    c.textureFileName = "dot.png";
    h.runScene(Scene::create());
    Particles* p = h.runningScene()->addChild(Particles::createWithConfig(c));
    h.advance(0.5);
    EXPECT_NEAR(double(p->getParticleCount()), 50.0, 2.0);
    const DrawList& dl = h.director().getDrawList();
    ASSERT_EQ(dl.vertices.size(), p->getParticleCount() * 6);
    // The oldest has fallen about 100 / 2 * 0.5² = 12.5; none has moved sideways or up.
    float lowest = 0;
    for (size_t i = 0; i < dl.vertices.size(); i += 6) {
        const float cx = (dl.vertices[i].x + dl.vertices[i + 5].x) * 0.5f;
        const float cy = (dl.vertices[i].y + dl.vertices[i + 5].y) * 0.5f;
        EXPECT_NEAR(cx, 0.f, 1e-3);
        EXPECT_LE(cy, 1e-3);
        lowest = std::min(lowest, cy);
    }
    EXPECT_NEAR(lowest, -12.5f, 1.f);
}

TEST(Particles, MissingOrMalformedFileEmitsNothing) {
    test::Harness h;
    h.writeFile("bad.plist", "<plist><dict><key>x</key>");
    h.runScene(Scene::create());
    Particles* a = h.runningScene()->addChild(Particles::create("none.plist"));
    Particles* b = h.runningScene()->addChild(Particles::create("bad.plist"));
    a->resetSystem();
    b->resetSystem();
    h.advance(0.5);
    EXPECT_EQ(a->getParticleCount(), 0u);
    EXPECT_EQ(b->getParticleCount(), 0u);
    EXPECT_EQ(h.logCount("none.plist"), 1u);
    EXPECT_EQ(h.logCount("bad.plist"), 1u);
}

TEST(ProgressBar, BarFillsFromItsMidpoint) {
    test::Harness h;
    h.writePicture("bar.png", 200, 20);
    h.runScene(Scene::create());
    Ref<ProgressBar> bar = ProgressBar::create("bar.png");
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    ProgressBar* b = h.runningScene()->addChild(bar);
    h.frames(1);
    EXPECT_TRUE(h.director().getDrawList().vertices.empty());  // 0 %: nothing
    b->setPercentage(25);
    h.frames(1);
    const auto& v = h.director().getDrawList().vertices;
    ASSERT_EQ(v.size(), 6u);
    float maxX = 0, maxY = 0, maxU = 0;
    for (const auto& x : v) {
        maxX = std::max(maxX, x.x);
        maxY = std::max(maxY, x.y);
        maxU = std::max(maxU, x.u);
    }
    EXPECT_NEAR(maxX, 50, 1e-3);
    EXPECT_NEAR(maxY, 20, 1e-3);  // full height
    EXPECT_NEAR(maxU, 0.25f, 1e-5);
    b->setPercentage(150);
    EXPECT_FLOAT_EQ(b->getPercentage(), 100.f);
}

TEST(ProgressBar, RadialSweepsClockwiseFromTwelve) {
    test::Harness h;
    h.writePicture("ray.png", 100, 100);
    h.runScene(Scene::create());
    Ref<ProgressBar> bar = ProgressBar::create("ray.png");
    bar->setAnchorPoint({0, 0});
    ProgressBar* b = h.runningScene()->addChild(bar);
    b->setPercentage(25);  // the top-right quarter
    h.frames(1);
    const auto& v = h.director().getDrawList().vertices;
    ASSERT_FALSE(v.empty());
    for (const auto& x : v) {
        EXPECT_GE(x.x, 50 - 1e-3);
        EXPECT_GE(x.y, 50 - 1e-3);
    }
    b->setPercentage(100);
    h.frames(1);
    float area = 0;
    const auto& w = h.director().getDrawList().vertices;
    for (size_t i = 0; i + 2 < w.size(); i += 3)
        area += std::abs((w[i + 1].x - w[i].x) * (w[i + 2].y - w[i].y) -
                         (w[i + 2].x - w[i].x) * (w[i + 1].y - w[i].y)) /
                2;
    EXPECT_NEAR(area, 100 * 100, 1);
}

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
    EXPECT_NEAR(dl.vertices[6].x, 45, 1e-3);
    EXPECT_EQ(c->drawCount(), 2u);
    c->clear();
    ASSERT_EQ(r.canvasLists.size(), 2u);
    EXPECT_TRUE(r.canvasLists[1].canvasPasses[0].clear);
    EXPECT_EQ(r.canvasLists[1].canvasPasses[0].clearColor, (Color4B{0, 0, 0, 0}));
    // The canvas shows its texture centred on its position.
    h.frames(1);
    const auto& fv = h.director().getDrawList().vertices;
    ASSERT_FALSE(fv.empty());
    EXPECT_NEAR(fv[0].x, 0, 1e-3);
    EXPECT_NEAR(fv[0].y, 0, 1e-3);
}
