// The shared effects: frame animations from numbered files (missing frames, empty ranges,
// repeat counts), the pulse, the particle burst's chain and the hit test's two box rules.
#include "effects/Effects.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Sprite.h"
#include "harness/game/OverlayWorld.h"

using overlay_test::OverlayWorld;

namespace {

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writePicture("Start.png", 5, 5);
        world.writePicture("Frm_1.png", 10, 10);
        world.writePicture("Frm_3.png", 30, 30);  // Frm_2.png is missing on purpose
        layer = world.runEmptyScene();
        sprite = layer->addChild(eng::Sprite::create("Start.png"));
    }
    OverlayWorld world;
    eng::Layer* layer = nullptr;
    eng::Sprite* sprite = nullptr;
};

TEST_F(EffectsTest, FrameAnimationSkipsAMissingMiddleFrameAndKeepsTheLastOne) {
    Frame_Animation_WO_SOUND(sprite, 0.5f, 1, 3, "Frm_", 1, 0.2f);
    world.advance(0.4);
    EXPECT_EQ(sprite->getTextureFile(), "Start.png") << "nothing changes during the delay";
    world.advance(0.2);  // 0.1 s into the animation
    EXPECT_EQ(sprite->getTextureFile(), "Frm_1.png");
    world.advance(0.2);  // 0.3 s in: the second frame is Frm_3, Frm_2 does not exist
    EXPECT_EQ(sprite->getTextureFile(), "Frm_3.png");
    world.advance(0.15);  // 0.45 s in: two frames of 0.2 s are over
    EXPECT_FALSE(sprite->isRunningAction()) << "a missing frame must not count as a frame";
    EXPECT_EQ(sprite->getTextureFile(), "Frm_3.png") << "the last frame stays";
    EXPECT_EQ(sprite->getContentSize(), eng::Size(30, 30));
}

TEST_F(EffectsTest, FrameAnimationWithFirstAboveLastOnlyWaits) {
    Frame_Animation_WO_SOUND(sprite, 0.5f, 3, 1, "Frm_", 1, 0.2f);
    world.advance(0.3);
    EXPECT_TRUE(sprite->isRunningAction()) << "the delay still runs";
    world.advance(0.4);
    EXPECT_FALSE(sprite->isRunningAction());
    EXPECT_EQ(sprite->getTextureFile(), "Start.png");
}

TEST_F(EffectsTest, FrameAnimationRepeatCounts) {
    struct Case {
        int repeats;
        double at;  // seconds after the call
        const char* frame;
        bool running;
    };
    // Two frames of 0.2 s, no delay: one pass lasts 0.4 s.
    const Case cases[] = {
        {3, 0.9, "Frm_1.png", true},    // third pass, first frame
        {3, 1.3, "Frm_3.png", false},   // three passes over
        {-1, 60.1, "Frm_1.png", true},  // -1 is unsigned: effectively endless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeats " << c.repeats << " at " << c.at);
        sprite->stopAllActions();
        sprite->setTexture("Start.png");
        Frame_Animation_WO_SOUND(sprite, 0.f, 1, 3, "Frm_", c.repeats, 0.2f);
        world.advance(c.at);
        EXPECT_EQ(sprite->getTextureFile(), c.frame);
        EXPECT_EQ(sprite->isRunningAction(), c.running);
    }
}

TEST_F(EffectsTest, ScaleInOutPulsesAroundTheScaleAtTheCall) {
    sprite->setScale(1.5f, 0.8f);
    Scale_In_out(sprite, 0.2f, 2);
    world.advance(0.5);  // end of the first shrink
    EXPECT_NEAR(sprite->getScaleX(), 1.4f, 0.02f);
    EXPECT_NEAR(sprite->getScaleY(), 0.7f, 0.02f);
    world.advance(0.3);
    EXPECT_NEAR(sprite->getScaleX(), 1.5f, 0.02f);
    world.advance(0.7);  // both pulses over (0.2 + 2 x 0.6)
    EXPECT_FALSE(sprite->isRunningAction());
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.8f);
}

TEST_F(EffectsTest, ScaleInOutDuringAnotherScaleKeepsTheScaleOfTheMoment) {
    sprite->setScale(1.f);
    sprite->runAction(eng::act::scaleTo(1.f, 2.f));
    world.advance(0.5);
    const float atCall = sprite->getScaleX();
    EXPECT_GT(atCall, 1.2f);
    EXPECT_LT(atCall, 1.8f);
    Scale_In_out(sprite, 0.f, 1);
    world.advance(1.0);  // the grow ended first; the pulse ends last
    EXPECT_FALSE(sprite->isRunningAction());
    EXPECT_FLOAT_EQ(sprite->getScaleX(), atCall);
}

TEST_F(EffectsTest, ParticleUseStartsAfterTheDelayPlaysItsSoundOnceAndIsCutAfterThreeSeconds) {
    world.writeText("Long_Burst.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<plist version=\"1.0\"><dict>\n"
                    "<key>duration</key><real>10</real>\n"
                    "<key>maxParticles</key><integer>20</integer>\n"
                    "<key>particleLifespan</key><real>0.5</real>\n"
                    "<key>speed</key><real>50</real>\n"
                    "</dict></plist>\n");
    const size_t before = layer->getChildrenCount();
    world.clearAudio();
    eng::Particles* emitter =
        Particle_Use(layer, "Long_Burst.plist", 0.5f, "Sparkle_1.mp3", 0.4f, {120, 340}, 7);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getParent(), layer);
    EXPECT_EQ(emitter->getLocalZOrder(), 7);
    EXPECT_EQ(emitter->getPosition(), eng::Vec2(120, 340));
    EXPECT_FLOAT_EQ(emitter->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(emitter->getDuration(), 10.f);
    EXPECT_FALSE(emitter->isActive()) << "stopped until the delay is over";

    world.advance(0.3);
    EXPECT_FALSE(emitter->isActive());
    EXPECT_TRUE(world.effects().empty());
    world.advance(0.2);
    EXPECT_TRUE(emitter->isActive());
    EXPECT_EQ(world.effects(), std::vector<std::string>{"Sparkle_1.mp3"});

    world.advance(2.7);  // 3.2 s after the call: still inside its 3 s
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    world.advance(0.3);  // 3.5 s: gone, although its file says 10 s
    EXPECT_EQ(layer->getChildrenCount(), before);
    EXPECT_EQ(world.effects().size(), 1u) << "the sound plays once";
}

TEST_F(EffectsTest, ObjectTouchBoxes) {
    // Direct child of the reference node: its bounding box (scale and anchor applied).
    auto direct = eng::Node::create();
    direct->setContentSize({100, 50});
    direct->setAnchorPoint({0.5f, 0.5f});
    direct->setPosition(200, 300);
    direct->setScale(2.f);  // box 100..300 x 250..350
    eng::Node* child = layer->addChild(std::move(direct));

    // Grandchild: centre seen from the reference node, unscaled content size.
    auto mid = eng::Node::create();
    mid->setPosition(50, 40);
    mid->setScale(3.f);
    eng::Node* middle = layer->addChild(std::move(mid));
    auto deep = eng::Node::create();
    deep->setContentSize({100, 50});
    deep->setAnchorPoint({0.5f, 0.5f});
    deep->setPosition(10, 20);  // centre (80, 100) in the layer
    deep->setScale(5.f);        // ignored by this rule: box 30..130 x 75..125
    eng::Node* grandchild = middle->addChild(std::move(deep));

    struct Case {
        eng::Node* object;
        eng::Vec2 point;
        bool inside;
    };
    const Case cases[] = {
        {child, {200, 300}, true},         {child, {100, 250}, true},       {child, {300, 350}, true},
        {child, {99.9f, 300}, false},      {child, {200, 350.1f}, false},   {grandchild, {80, 100}, true},
        {grandchild, {30, 75}, true},      {grandchild, {130, 125}, true},  {grandchild, {29.9f, 100}, false},
        {grandchild, {80, 125.1f}, false}, {grandchild, {280, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.object == child ? "child" : "grandchild") << " at ("
                                        << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(Object_Touch(layer, c.object, c.point), c.inside);
    }
}

TEST_F(EffectsTest, ObjectTouchOfARotatedChildUsesItsTurnedBox) {
    auto node = eng::Node::create();
    node->setContentSize({100, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(300, 300);
    node->setRotation(90.f);  // now 20 wide and 100 tall
    eng::Node* turned = layer->addChild(std::move(node));
    EXPECT_TRUE(Object_Touch(layer, turned, {300, 345}));
    EXPECT_FALSE(Object_Touch(layer, turned, {345, 300}));
}

}  // namespace
