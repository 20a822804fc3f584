// Director: push / pop pausing, transitions (who runs when), teardown, input during
// transitions, scene-change notifications and end.
#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

Ref<Scene> named(const std::string& name) {
    Ref<Scene> s = Scene::create();
    s->setName(name);
    return s;
}

// Counts its own lifetime.
struct Tracked : Node {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};

class DirectorTest : public test::HarnessTest {};

}  // namespace

TEST_F(DirectorTest, PushPausesTheSceneBeneathAndPopResumesIt) {
    Ref<Scene> a = named("A");
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick", 0.f);
    h.runScene(a);
    h.frames(3);
    EXPECT_EQ(ticks, 3);
    h.director().pushScene(named("B"));
    h.frames(1);  // the push is applied at the end of this frame
    EXPECT_EQ(h.runningSceneName(), "B");
    const int atPush = ticks;
    h.frames(5);
    EXPECT_EQ(ticks, atPush);
    EXPECT_EQ(h.director().getDrawList().scenes.size(), 2u);  // still drawn beneath
    h.director().popScene();
    h.frames(1);
    EXPECT_EQ(h.runningSceneName(), "A");
    h.frames(2);
    EXPECT_EQ(ticks, atPush + 2);
    EXPECT_EQ(h.sceneHistory(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(DirectorTest, TransitionTiming) {
    Ref<Scene> a = named("A");
    int outTicks = 0;
    a->schedule([&](float) { ++outTicks; }, "t", 0.f);
    h.runScene(a);
    Ref<Scene> b = named("B");
    std::vector<uint64_t> inFired;
    b->schedule([&](float) { inFired.push_back(h.frameCount()); }, "t", 0.1f);
    Ref<Tracked> tracked = makeRef<Tracked>();
    a->addChild(tracked);
    tracked.reset();
    EXPECT_EQ(Tracked::alive, 1);
    a.reset();
    h.frames(1);
    h.director().replaceScene(b, Transition::fade(0.5f));
    b.reset();
    h.frames(1);  // frame 2: the transition begins at its end
    EXPECT_EQ(h.runningSceneName(), "B");
    EXPECT_TRUE(h.director().isInTransition());
    EXPECT_FALSE(h.director().isInputEnabled());
    ASSERT_EQ(h.director().getDrawList().scenes.size(), 2u);
    EXPECT_FALSE(h.director().getDrawList().scenes[0].incoming);
    EXPECT_TRUE(h.director().getDrawList().scenes[1].incoming);
    EXPECT_EQ(h.director().getDrawList().scenes[1].transition, TransitionKind::Fade);
    h.frames(6);
    // The incoming scene's timer counts from the transition's start.
    EXPECT_EQ(inFired, (std::vector<uint64_t>{8}));
    EXPECT_EQ(Tracked::alive, 1);  // the outgoing scene still exists and runs
    const int during = outTicks;
    EXPECT_GT(during, 2);
    h.frames(24);  // 30 frames after the start: the transition ends
    EXPECT_FALSE(h.director().isInTransition());
    EXPECT_TRUE(h.director().isInputEnabled());
    EXPECT_EQ(Tracked::alive, 0);  // outgoing torn down
    h.frames(5);
    EXPECT_EQ(outTicks, during + 24);  // it ran up to the last frame of the transition
}

TEST_F(DirectorTest, ZeroLengthTransitionCompletesAtOnce) {
    h.runScene(named("A"));
    h.director().replaceScene(named("B"), Transition::fade(0));
    h.frames(1);
    EXPECT_EQ(h.runningSceneName(), "B");
    EXPECT_FALSE(h.director().isInTransition());
    EXPECT_TRUE(h.director().isInputEnabled());
    EXPECT_EQ(h.director().getDrawList().scenes.size(), 1u);
}

TEST_F(DirectorTest, ReplaceFromInsideACallbackAppliesAtTheEndOfTheFrame) {
    Ref<Scene> a = named("A");
    Node* n = a->addChild(Node::create());
    int after = 0;
    n->runAction(act::seq(act::call([&] {
                              h.director().replaceScene(named("B"));
                              EXPECT_EQ(h.runningSceneName(), "A");
                          }),
                          act::call([&] { ++after; })));
    h.runScene(a);
    a.reset();
    h.frames(1);
    EXPECT_EQ(h.runningSceneName(), "B");
    EXPECT_EQ(after, 1);  // the rest of that frame's chain still ran
    h.frames(1);
    EXPECT_EQ(after, 1);
}

TEST_F(DirectorTest, EndStopsTheLoop) {
    bool ended = false;
    h.director().onEnd = [&] { ended = true; };
    h.runScene(named("A"));
    h.director().end();
    h.frames(1);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(h.runningScene(), nullptr);
    const uint64_t frames = h.frameCount();
    h.frames(3);
    EXPECT_EQ(h.frameCount(), frames);
}

TEST_F(DirectorTest, TheEndIsSaidAfterTheLastFramesSavesAreCommitted) {
    // What a frame flushed is committed at its end; an end in that frame is said only after it,
    // so a listener never hears the end before the saves that preceded it.
    std::vector<std::string> heard;
    h.store().setFlushObserver(
        [&](const std::string& key, const std::string&, bool) { heard.push_back("store " + key); });
    h.director().onEnd = [&] {
        heard.push_back("end");
        EXPECT_EQ(h.store().pendingWrites(), 0u);
    };
    Ref<Scene> a = named("A");
    a->scheduleOnce(
        [&](float) {
            h.store().setInt("COIN_STORE", 7);
            h.store().flush();
            h.director().end();
        },
        "quit", 0.f);
    h.runScene(a);
    h.frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"store COIN_STORE", "end"}));
    h.store().setFlushObserver(nullptr);
}

TEST_F(DirectorTest, StopAnimationFreezesTime) {
    h.runScene(named("A"));
    h.director().stopAnimation();
    h.frames(10);
    EXPECT_EQ(h.time(), 0.0);
    h.director().startAnimation();
    h.frames(6);
    EXPECT_NEAR(h.time(), 0.1, 1e-6);
}

TEST_F(DirectorTest, UnattachedNodeIsFreed) {
    {
        Ref<Tracked> t = makeRef<Tracked>();
        t->runAction(act::moveBy(1, {1, 1}));
        t->schedule([](float) {}, "k", 1.f);
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(h.engine().actions.totalActions(), 0u);
    EXPECT_EQ(h.engine().scheduler.timerCount(), 0u);
}

TEST_F(DirectorTest, RemovalWithAndWithoutCleanup) {
    h.runScene(named("A"));
    Scene* s = h.runningScene();
    int ticks = 0;
    Node* kept = s->addChild(Node::create());
    kept->schedule([&](float) { ++ticks; }, "t", 0.f);
    kept->runAction(act::moveBy(1, {60, 0}));
    Ref<Node> hold(kept);
    s->removeChild(kept, false);  // paused, not stopped
    h.frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(hold->isRunningAction());
    s->addChild(hold.get());
    h.frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(hold->getPositionX(), 3.f, 1e-3);
    s->removeChild(hold.get(), true);  // cleanup stops everything
    EXPECT_FALSE(hold->isRunningAction());
    EXPECT_FALSE(hold->isScheduled("t"));
    s->addChild(hold.get());
    h.frames(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, AudioCallsCarryGameTime) {
    h.runScene(named("A"));
    h.advance(0.5);
    audio().playEffect("Button_Scale.mp3", false, 1.f, 0.f, 1.f);
    ASSERT_EQ(h.audioCalls().size(), 1u);
    EXPECT_NEAR(h.audioCalls()[0].time, 0.5, 1e-4);
    EXPECT_EQ(h.effectsPlayed(), (std::vector<std::string>{"Button_Scale.mp3"}));
}

TEST(Director, EveryTransitionKindReachesTheDrawList) {
    const Transition kinds[] = {Transition::fade(0.2f, {255, 255, 255}),
                                Transition::fadeUp(0.2f),
                                Transition::zoomFlip(0.2f),
                                Transition::rotoZoom(0.2f),
                                Transition::fadeTilesTopRight(0.2f),
                                Transition::fadeTilesBottomLeft(0.2f)};
    for (const Transition& t : kinds) {
        test::Harness h;
        h.runScene(named("A"));
        h.director().replaceScene(named("B"), t);
        h.frames(7);  // 6 frames into the transition
        const DrawList& dl = h.director().getDrawList();
        ASSERT_EQ(dl.scenes.size(), 2u);
        for (const ScenePass& p : dl.scenes) {
            EXPECT_EQ(p.transition, t.kind);
            EXPECT_NEAR(p.progress, 0.5f, 1e-3);
            EXPECT_EQ(p.fadeColor, t.color);
        }
        h.frames(6);
        EXPECT_EQ(h.director().getDrawList().scenes.size(), 1u);
        EXPECT_EQ(h.director().getDrawList().scenes[0].transition, TransitionKind::None);
    }
}

// A transition holds input off for its length. At its end a switch-off made before the incoming
// scene existed (the scene going out locked input on its way out) ends with it; a timed lock the
// incoming scene set at creation is its own and ends when its timer says: input comes back at the
// later of the two ends.
TEST(Director, InputComesBackAtTheLaterOfTheTransitionsEndAndTheIncomingScenesLock) {
    struct Case {
        const char* what;
        bool outgoingSwitchesOff;
        float incomingLock;  // 0: none
        float transition;
        uint64_t backAfter;  // frames after the transition begins
    } cases[] = {
        {"nothing locked, 0.5 s transition", false, 0.f, 0.5f, 30},
        {"the scene going out switched input off", true, 0.f, 0.5f, 30},
        {"the same with a zero-length transition", true, 0.f, 0.f, 0},
        {"1.5 s lock of the incoming scene, 0.5 s transition", false, 1.5f, 0.5f, 90},
        {"0.3 s lock of the incoming scene, 0.5 s transition", false, 0.3f, 0.5f, 30},
        {"1.5 s lock of the incoming scene, zero-length transition", false, 1.5f, 0.f, 90},
        {"both locks", true, 1.5f, 0.5f, 90},
    };
    for (const auto& c : cases) {
        test::Harness h;
        h.runScene(named("A"));
        h.frames(2);
        if (c.outgoingSwitchesOff) h.director().setInputEnabled(false);
        Ref<Scene> b = named("B");
        if (c.incomingLock > 0.f) {
            // The game's timed lock: input off now, back on by a timer of the scene.
            h.director().setInputEnabled(false);
            b->scheduleOnce([](float) { director().setInputEnabled(true); }, "Touch_Enable", c.incomingLock);
        }
        h.director().replaceScene(b, Transition::fade(c.transition));
        h.frames(1);
        ASSERT_EQ(h.runningSceneName(), "B") << c.what;
        const uint64_t began = h.frameCount();
        uint64_t back = 0;
        for (int i = 0; i < 200 && !h.director().isInputEnabled(); ++i) {
            h.frames(1);
            back = h.frameCount() - began;
        }
        EXPECT_TRUE(h.director().isInputEnabled()) << c.what;
        EXPECT_EQ(back, c.backAfter) << c.what;
    }
}

TEST_F(DirectorTest, SwitchingInputOnDuringATransitionWaitsForItsEnd) {
    h.runScene(named("A"));
    h.director().replaceScene(named("B"), Transition::fade(0.5f));
    h.frames(1);
    h.director().setInputEnabled(true);
    EXPECT_FALSE(h.director().isInputEnabled());
    h.frames(29);
    EXPECT_FALSE(h.director().isInputEnabled());
    h.frames(1);
    EXPECT_TRUE(h.director().isInputEnabled());
}
