// Actions: timing, hand-over inside sequences, instants, together, repeat counts, easing, and
// call-backs that change the scene graph or the action system while it steps.
#include "engine/action/Action.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

struct Fixture {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Node* node = nullptr;
    Fixture() {
        node = scene->addChild(Node::create());
        h.runScene(scene);
    }
};

}  // namespace

TEST(Action, StartsOnTheNextFrameAndEndsOnTime) {
    Fixture f;
    f.node->runAction(act::moveTo(0.5f, {30, 0}));
    EXPECT_EQ(f.node->getPositionX(), 0.f);
    f.h.frames(1);
    EXPECT_NEAR(f.node->getPositionX(), 1.f, 1e-3);  // 1/30 of the way after one frame
    f.h.frames(28);
    EXPECT_TRUE(f.node->isRunningAction());
    f.h.frames(1);
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 30.f);
    EXPECT_FALSE(f.node->isRunningAction());
}

TEST(Action, SequenceHandsOverTimeAndFiresInstantsWhenReached) {
    Fixture f;
    std::vector<uint64_t> at;
    f.node->runAction(act::seq(act::wait(0.1f), act::call([&] { at.push_back(f.h.frameCount()); }),
                               act::moveBy(0.1f, {60, 0}), act::call([&] { at.push_back(f.h.frameCount()); }),
                               act::hide()));
    f.h.frames(6);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], 6u);
    f.h.frames(6);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[1], 12u);
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 60.f);
    EXPECT_FALSE(f.node->isVisible());
}

TEST(Action, ZeroLengthActionsCompleteWithinTheFrame) {
    Fixture f;
    f.node->setOpacity(0);
    bool called = false;
    f.node->runAction(act::seq(act::fadeIn(0), act::scaleTo(0, 3), act::call([&] { called = true; })));
    f.h.frames(1);
    EXPECT_EQ(f.node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(f.node->getScaleX(), 3.f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(f.node->isRunningAction());
}

TEST(Action, TogetherLastsAsLongAsTheLongest) {
    Fixture f;
    ActionRef s = act::together(act::moveTo(0.2f, {12, 0}), act::scaleTo(0.5f, 2));
    EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
    f.node->runAction(s);
    f.h.frames(12);
    EXPECT_FLOAT_EQ(f.node->getPositionX(), 12.f);
    EXPECT_TRUE(f.node->isRunningAction());
    f.h.frames(18);
    EXPECT_FLOAT_EQ(f.node->getScaleX(), 2.f);
    EXPECT_FALSE(f.node->isRunningAction());
}

TEST(Action, RepeatCounts) {
    Fixture f;
    int n = 0;
    f.node->runAction(act::repeat(act::seq(act::wait(0.1f), act::call([&] { ++n; })), 3));
    f.h.advance(1);
    EXPECT_EQ(n, 3);
    // -1 is 4294967295 repeats: in effect endless.
    int m = 0;
    f.node->runAction(
        act::repeat(act::seq(act::wait(0.1f), act::call([&] { ++m; })), static_cast<unsigned>(-1)));
    f.h.advance(2);
    EXPECT_EQ(m, 20);
    EXPECT_TRUE(f.node->isRunningAction());
}

TEST(Action, RepeatForeverOfInstantsDoesNotHang) {
    Fixture f;
    int n = 0;
    f.node->runAction(act::repeatForever(act::call([&] { ++n; })));
    f.h.frames(5);
    EXPECT_EQ(n, 5);  // one pass a frame
}

TEST(Action, BackEasingEndValuesAndOvershoot) {
    EXPECT_FLOAT_EQ(act::backIn(0), 0.f);
    EXPECT_FLOAT_EQ(act::backIn(1), 1.f);
    EXPECT_NEAR(act::backOut(0), 0.f, 1e-6);
    EXPECT_FLOAT_EQ(act::backOut(1), 1.f);
    EXPECT_LT(act::backIn(0.3f), 0.f);   // pulls back first
    EXPECT_GT(act::backOut(0.7f), 1.f);  // overshoots
    Fixture f;
    f.node->runAction(act::easeBackOut(act::scaleTo(0.5f, 2)));
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        f.h.frames(1);
        peak = std::max(peak, f.node->getScaleX());
    }
    EXPECT_GT(peak, 2.f);
    EXPECT_FLOAT_EQ(f.node->getScaleX(), 2.f);
}

TEST(Action, ByActionsAreRelativeToTheStart) {
    Fixture f;
    f.node->setPosition(10, 10);
    f.node->setRotation(30);
    f.node->runAction(
        act::together(act::moveBy(0.1f, {5, -5}), act::rotateBy(0.1f, 90), act::scaleBy(0.1f, 3)));
    f.h.advance(0.2);
    EXPECT_EQ(f.node->getPosition(), Vec2(15, 5));
    EXPECT_FLOAT_EQ(f.node->getRotation(), 120.f);
    EXPECT_FLOAT_EQ(f.node->getScaleX(), 3.f);
}

TEST(Action, JumpLandsOnTarget) {
    Fixture f;
    f.node->runAction(act::jumpTo(0.5f, {100, 0}, 50, 2));
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        f.h.frames(1);
        top = std::max(top, f.node->getPositionY());
    }
    EXPECT_NEAR(top, 50.f, 1.f);
    EXPECT_NEAR(f.node->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(f.node->getPositionY(), 0.f, 1e-3);
}

TEST(Action, CallbackRemovesItsOwnNode) {
    Fixture f;
    int after = 0;
    f.node->runAction(act::seq(act::wait(0.05f), act::removeSelf(), act::call([&] { ++after; })));
    f.h.frames(5);
    EXPECT_EQ(f.scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);  // the chain stops with its node
}

TEST(Action, CallbackStopsItsOwnActions) {
    Fixture f;
    int after = 0;
    Node* n = f.node;
    n->runAction(act::seq(act::call([n] { n->stopAllActions(); }), act::call([&] { ++after; })));
    n->runAction(act::moveBy(1, {100, 0}));
    f.h.frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(n->isRunningAction());
    EXPECT_EQ(n->getPositionX(), 0.f);
}

TEST(Action, ActionRunInsideACallbackStartsNextFrame) {
    Fixture f;
    Node* n = f.node;
    n->runAction(act::call([n] { n->runAction(act::moveBy(1.f / 60.f, {10, 0})); }));
    f.h.frames(1);
    EXPECT_EQ(n->getPositionX(), 0.f);
    f.h.frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
}

TEST(Action, PausedWhileTheNodeIsOffTheRunningScene) {
    test::Harness h;
    Ref<Node> loose = Node::create();
    loose->runAction(act::moveBy(0.1f, {10, 0}));
    h.runScene(Scene::create());
    h.advance(1);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    Node* n = h.runningScene()->addChild(loose);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
}

TEST(Action, FadeTintProgress) {
    Fixture f;
    Ref<ProgressBar> bar = ProgressBar::create("missing_bar.png");
    ProgressBar* b = f.scene->addChild(bar);
    b->runAction(act::progressTo(1.f, 100));
    f.node->runAction(act::together(act::fadeTo(0.5f, 100), act::tintTo(0.5f, {0, 128, 255})));
    f.h.advance(0.5);
    EXPECT_NEAR(b->getPercentage(), 50.f, 0.5f);
    EXPECT_EQ(f.node->getOpacity(), 100);
    EXPECT_EQ(f.node->getColor(), (Color3B{0, 128, 255}));
    f.h.advance(0.5);
    EXPECT_FLOAT_EQ(b->getPercentage(), 100.f);
}
