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

// One plain node on the running scene.
class ActionTest : public test::HarnessTest {
protected:
    // Runs actions on a node and checks its state after an exact number of frames. The fixture
    // puts one plain node on a running scene before each test; a test then attaches actions, steps
    // the harness by frames or seconds, and reads position, scale, opacity or visibility. The
    // harness steps 60 frames a second, so 0.1 s is 6 frames and 0.5 s is 30, and the expected
    // numbers follow from that. Nothing moves until frames are stepped.
    ActionTest() {
        node = scene->addChild(Node::create());
        h.runScene(scene);
    }
    Ref<Scene> scene = Scene::create();
    // Non-owning: the fixture holds no reference of its own, so a test that removes the node from
    // the scene must not read it afterwards.
    Node* node = nullptr;
};

}  // namespace

TEST_F(ActionTest, StartsOnTheNextFrameAndEndsOnTime) {
    node->runAction(act::moveTo(0.5f, {30, 0}));
    EXPECT_EQ(node->getPositionX(), 0.f);
    h.frames(1);
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-3);  // 1/30 of the way after one frame
    // Frame 29 of 30: the action must still be running here, and the next frame must end it
    // exactly on the target.
    h.frames(28);
    EXPECT_TRUE(node->isRunningAction());
    h.frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_FALSE(node->isRunningAction());
}

TEST_F(ActionTest, SequenceHandsOverTimeAndFiresInstantsWhenReached) {
    // Holds the frame number at which each call-back fired. The wait ends on frame 6 and the move
    // on frame 12, and an instant fires in the same frame as the step before it ends, not one
    // later.
    std::vector<uint64_t> at;
    node->runAction(act::seq(act::wait(0.1f), act::call([&] { at.push_back(h.frameCount()); }),
                             act::moveBy(0.1f, {60, 0}), act::call([&] { at.push_back(h.frameCount()); }),
                             act::hide()));
    h.frames(6);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], 6u);
    h.frames(6);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[1], 12u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, ZeroLengthActionsCompleteWithinTheFrame) {
    // Starts from 0 so that the jump to 255 shows that the zero-length fade was really applied.
    node->setOpacity(0);
    bool called = false;
    node->runAction(act::seq(act::fadeIn(0), act::scaleTo(0, 3), act::call([&] { called = true; })));
    h.frames(1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(node->isRunningAction());
}

TEST_F(ActionTest, TogetherLastsAsLongAsTheLongest) {
    ActionRef s = act::together(act::moveTo(0.2f, {12, 0}), act::scaleTo(0.5f, 2));
    EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
    node->runAction(s);
    // Frame 12 is the end of the 0.2 s move; the 0.5 s scale keeps the whole running until frame
    // 30.
    h.frames(12);
    EXPECT_FLOAT_EQ(node->getPositionX(), 12.f);
    EXPECT_TRUE(node->isRunningAction());
    h.frames(18);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FALSE(node->isRunningAction());
}

TEST_F(ActionTest, RepeatCounts) {
    int n = 0;
    node->runAction(act::repeat(act::seq(act::wait(0.1f), act::call([&] { ++n; })), 3));
    // Three rounds take 0.3 s, so the rest of the second would show a fourth if the count were not
    // kept.
    h.advance(1);
    EXPECT_EQ(n, 3);
    // -1 is 4294967295 repeats: in effect endless.
    int m = 0;
    node->runAction(
        act::repeat(act::seq(act::wait(0.1f), act::call([&] { ++m; })), static_cast<unsigned>(-1)));
    // 120 frames at 6 a round make exactly 20, so a frame lost between rounds would lower the
    // count.
    h.advance(2);
    EXPECT_EQ(m, 20);
    EXPECT_TRUE(node->isRunningAction());
}

TEST_F(ActionTest, RepeatForeverOfInstantsDoesNotHang) {
    int n = 0;
    node->runAction(act::repeatForever(act::call([&] { ++n; })));
    h.frames(5);
    EXPECT_EQ(n, 5);  // one pass a frame
}

TEST_F(ActionTest, BackEasingEndValuesAndOvershoot) {
    EXPECT_FLOAT_EQ(act::backIn(0), 0.f);
    EXPECT_FLOAT_EQ(act::backIn(1), 1.f);
    EXPECT_NEAR(act::backOut(0), 0.f, 1e-6);
    EXPECT_FLOAT_EQ(act::backOut(1), 1.f);
    EXPECT_LT(act::backIn(0.3f), 0.f);   // pulls back first
    EXPECT_GT(act::backOut(0.7f), 1.f);  // overshoots
    node->runAction(act::easeBackOut(act::scaleTo(0.5f, 2)));
    // The overshoot lies between the start and the end, so the largest scale is gathered frame by
    // frame; the last frame alone would show only 2.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        h.frames(1);
        peak = std::max(peak, node->getScaleX());
    }
    EXPECT_GT(peak, 2.f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
}

TEST_F(ActionTest, ByActionsAreRelativeToTheStart) {
    node->setPosition(10, 10);
    node->setRotation(30);
    node->runAction(
        act::together(act::moveBy(0.1f, {5, -5}), act::rotateBy(0.1f, 90), act::scaleBy(0.1f, 3)));
    // Twice the actions' length, to show that they stop at start plus change: 10 + 5, 10 - 5, 30 +
    // 90, and a scale of 1 times 3.
    h.advance(0.2);
    EXPECT_EQ(node->getPosition(), Vec2(15, 5));
    EXPECT_FLOAT_EQ(node->getRotation(), 120.f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.f);
}

TEST_F(ActionTest, JumpLandsOnTarget) {
    node->runAction(act::jumpTo(0.5f, {100, 0}, 50, 2));
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        h.frames(1);
        top = std::max(top, node->getPositionY());
    }
    // Two hops in 30 frames take 15 each, so the middle of a hop falls between two frames and the
    // highest sample can be a little under 50.
    EXPECT_NEAR(top, 50.f, 1.f);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3);
}

TEST_F(ActionTest, CallbackRemovesItsOwnNode) {
    int after = 0;
    node->runAction(act::seq(act::wait(0.05f), act::removeSelf(), act::call([&] { ++after; })));
    h.frames(5);
    // The check goes through the scene because the node pointer may no longer be valid after
    // removeSelf.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);  // the chain stops with its node
}

TEST_F(ActionTest, CallbackStopsItsOwnActions) {
    int after = 0;
    Node* n = node;
    n->runAction(act::seq(act::call([n] { n->stopAllActions(); }), act::call([&] { ++after; })));
    // Added after the sequence, whose first call-back stops everything in the first frame. An x of
    // 0 shows that this move did not get even one step, which would have been about 1.7.
    n->runAction(act::moveBy(1, {100, 0}));
    h.frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(n->isRunningAction());
    EXPECT_EQ(n->getPositionX(), 0.f);
}

TEST_F(ActionTest, ActionRunInsideACallbackStartsNextFrame) {
    Node* n = node;
    // The inner move lasts a single frame: had it been stepped in the frame that started it, x
    // would already be 10 after the first.
    n->runAction(act::call([n] { n->runAction(act::moveBy(1.f / 60.f, {10, 0})); }));
    h.frames(1);
    EXPECT_EQ(n->getPositionX(), 0.f);
    h.frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
}

TEST(Action, PausedWhileTheNodeIsOffTheRunningScene) {
    test::Harness h;
    Ref<Node> loose = Node::create();
    loose->runAction(act::moveBy(0.1f, {10, 0}));
    h.runScene(Scene::create());
    // A full second is ten times the action's length, so an x of 0 means that it was held and not
    // merely slow.
    h.advance(1);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    Node* n = h.runningScene()->addChild(loose);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
}

TEST_F(ActionTest, FadeTintProgress) {
    Ref<ProgressBar> bar = ProgressBar::create("missing_bar.png");
    ProgressBar* b = scene->addChild(bar);
    b->runAction(act::progressTo(1.f, 100));
    node->runAction(act::together(act::fadeTo(0.5f, 100), act::tintTo(0.5f, {0, 128, 255})));
    h.advance(0.5);
    EXPECT_NEAR(b->getPercentage(), 50.f, 0.5f);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(node->getColor(), (Color3B{0, 128, 255}));
    h.advance(0.5);
    EXPECT_FLOAT_EQ(b->getPercentage(), 100.f);
}

// Blink: hidden for the first half of each blink and shown for the second, back to the node's
// own visibility at the end or when stopped.
TEST_F(ActionTest, BlinkTwoBlinksASecond) {
    struct Step {
        int frame;  // frames since the action was run
        bool visible;
    };
    // 1 s, 2 blinks: each blink is 30 frames, hidden for the first 15.
    const Step steps[] = {{1, false},  {14, false}, {16, true}, {29, true}, {31, false},
                          {44, false}, {46, true},  {59, true}, {60, true}};
    node->runAction(act::blink(1.f, 2));
    int at = 0;
    for (const auto& s : steps) {
        // The table holds frames counted from the start, so only the difference to the last row is
        // stepped.
        h.frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(node->isVisible(), s.visible) << "frame " << s.frame;
    }
    EXPECT_FALSE(node->isRunningAction());
}

TEST_F(ActionTest, BlinkRepeatedWithoutEndKeepsBlinking) {
    node->runAction(act::repeatForever(act::blink(1.f, 2)));
    // Ten whole rounds of 60 frames, then 10 frames into the hidden half of a blink; 10 more reach
    // frame 20, in the shown half.
    h.frames(600 + 10);
    EXPECT_FALSE(node->isVisible());
    h.frames(10);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(node->isRunningAction());
}

TEST_F(ActionTest, BlinkStoppedGivesBackTheVisibilityItStartedWith) {
    Node* hidden = scene->addChild(Node::create());
    hidden->setVisible(false);
    // Each node is stopped in the phase opposite to its own visibility, the shown one while hidden
    // and the hidden one while shown, so leaving the blink's last state in place would fail for
    // both.
    for (Node* n : {node, hidden}) n->runAction(act::blink(1.f, 2));
    h.frames(10);  // the blink hides both now
    node->stopAllActions();
    h.frames(10);  // and shows the other one
    // Without this the last check would prove nothing, as the node would have been hidden all
    // along.
    ASSERT_TRUE(hidden->isVisible());
    hidden->stopAllActions();
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}
