// Timers: R repeats fire R + 1 times at the right frames, delays, keys, pausing, and when new
// entries start counting.
#include <gtest/gtest.h>

#include <functional>

#include "engine/action/Action.h"
#include "engine/scene/Input.h"
#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Runs scene timers frame by frame on a test harness whose clock moves 60 frames a second, and
// compares the frames or counts at which the callbacks fire. Each test builds a scene, schedules
// lambdas that note the harness's frame number or bump a counter, then steps the harness. Time
// counts for a scene once it is running, so the order of schedule(), runScene() and frames() is
// part of what is tested. The last test measures how long an action or timer lasts when it is
// started from different stages of a frame.
struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<uint64_t> frames;  // frames (from 1) on which it fires, within the first 40
};

}  // namespace

TEST(Scheduler, RepeatsFireRPlusOneTimesAtTheRightFrames) {
    // At 60 frames a second 0.1 s is 6 frames, so two repeats give 6, 12, 18. A delay takes the
    // place of the first interval: 0.25 s is 15 frames, then come 15 + 6 = 21 and 27.
    const TimerCase cases[] = {
        {"0.1 s, 2 repeats, no delay", 0.1f, 2, 0.f, {6, 12, 18}},
        {"0.1 s, 2 repeats, 0.25 s delay", 0.1f, 2, 0.25f, {15, 21, 27}},
        {"once after 0.5 s", 0.f, 0, 0.5f, {30}},
        {"0.05 s, 0 repeats", 0.05f, 0, 0.f, {3}},
        {"every frame, 3 repeats", 0.f, 3, 0.f, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        test::Harness h;
        Ref<Scene> scene = Scene::create();
        std::vector<uint64_t> fired;
        scene->schedule([&](float) { fired.push_back(h.frameCount()); }, "t", c.interval, c.repeat, c.delay);
        h.runScene(scene);
        // Forty frames reach past the latest expected firing, frame 30, so one repeat too many
        // would show up in the list. By then the repeats are used up and the key must be gone.
        h.frames(40);
        EXPECT_EQ(fired, c.frames) << c.what;
        EXPECT_FALSE(scene->isScheduled("t")) << c.what;
    }
}

TEST(Scheduler, HundredCallsAtOneTenthSecond) {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    int calls = 0;
    double last = 0;
    scene->schedule(
        [&](float) {
            ++calls;
            last = h.time();
        },
        "p", 0.1f, 99);
    h.runScene(scene);
    // The 100th call is due on frame 600, which is 10.0 s, so one frame earlier there are 99. The
    // 5 s that follow would expose a 101st call, which would also overwrite the time kept in last.
    h.frames(599);
    EXPECT_EQ(calls, 99);
    h.advance(5);
    EXPECT_EQ(calls, 100);
    EXPECT_NEAR(last, 10.0, 1e-3);
}

TEST(Scheduler, RescheduleReplacesAndUnscheduleInsideCallback) {
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    h.runScene(scene);
    int a = 0, b = 0;
    scene->schedule([&](float) { ++a; }, "k", 0.1f);
    scene->schedule([&](float) { ++b; }, "k", 0.1f);  // same key: replaces
    // Half a second is 30 frames, five intervals of 6. Had the first timer survived under the
    // shared key, a would have reached 5 as well.
    h.advance(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
    int self = 0;
    scene->schedule(
        [&](float) {
            // An interval of 0 fires on every frame, so only the unschedule from inside the
            // callback keeps the count at 1 over five frames.
            ++self;
            scene->unschedule("s");
        },
        "s", 0.f);
    h.frames(5);
    EXPECT_EQ(self, 1);
}

TEST(Scheduler, TimersOfASceneNotYetRunningWait) {
    test::Harness h;
    Ref<Scene> first = Scene::create();
    h.runScene(first);
    Ref<Scene> later = Scene::create();
    int fired = 0;
    later->scheduleOnce([&](float) { ++fired; }, "x", 0.1f);
    // Sixty frames pass for the running scene, but the waiting one gains nothing from them: after
    // it starts, its 0.1 s still takes the full six frames.
    h.advance(1);
    EXPECT_EQ(fired, 0);
    h.runScene(later);
    h.frames(5);
    EXPECT_EQ(fired, 0);
    h.frames(1);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, UpdateCallbacksRunEveryFrameWhileRunning) {
    struct Counter : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    test::Harness h;
    Ref<Scene> scene = Scene::create();
    Ref<Counter> c = makeRef<Counter>();
    Counter* raw = scene->addChild(c);
    raw->scheduleUpdate();
    h.frames(3);
    EXPECT_EQ(raw->n, 0);  // not running yet
    h.runScene(scene);
    h.frames(3);
    EXPECT_EQ(raw->n, 3);
    raw->unscheduleUpdate();
    h.frames(3);
    EXPECT_EQ(raw->n, 3);
}

// Frame order is input → actions → updates → timers. Whatever starts a 1 s action or timer, it
// counts from the next frame and ends on the 60th: a tap-started chain must not end a frame
// early, and a lock and an animation of the same length started together end together.
TEST(Scheduler, NewActionsAndTimersCountFromTheNextFrame) {
    enum class From { Timer, ActionCallback, TouchHandler, Update };
    enum class Kind { Action, Timer };
    struct Starter : Node {
        std::function<void()> onUpdate;
        void update(float) override {
            if (onUpdate) onUpdate();
        }
    };
    struct Case {
        const char* what;
        From from;
        Kind kind;
    } cases[] = {
        {"action from a timer", From::Timer, Kind::Action},
        {"timer from a timer", From::Timer, Kind::Timer},
        {"action from an action call-back", From::ActionCallback, Kind::Action},
        {"timer from an action call-back", From::ActionCallback, Kind::Timer},
        {"action from a touch handler", From::TouchHandler, Kind::Action},
        {"timer from a touch handler", From::TouchHandler, Kind::Timer},
        {"action from an update call-back", From::Update, Kind::Action},
        {"timer from an update call-back", From::Update, Kind::Timer},
    };
    for (const auto& c : cases) {
        test::Harness h;
        Ref<Scene> scene = Scene::create();
        Starter* starter = scene->addChild(makeRef<Starter>());
        h.runScene(scene);
        uint64_t startedOn = 0, endedOn = 0;
        auto start = [&] {
            // The update case calls this on every frame, and only the first call may count. Frames
            // are numbered from 1, so 0 can mean not started.
            if (startedOn) return;
            startedOn = h.frameCount();
            auto end = [&] { endedOn = h.frameCount(); };
            if (c.kind == Kind::Action)
                starter->runAction(act::seq(act::wait(1.f), act::call(end)));
            else
                starter->scheduleOnce([end](float) { end(); }, "end", 1.f);
        };
        switch (c.from) {
            case From::Timer:
                scene->scheduleOnce([&](float) { start(); }, "start", 0.1f);
                break;
            case From::ActionCallback:
                scene->runAction(act::seq(act::wait(0.1f), act::call(start)));
                break;
            case From::TouchHandler: {
                Ref<TouchOneByOneListener> l = TouchOneByOneListener::create();
                l->onTouchBegan = [&](Touch*) {
                    start();
                    return true;
                };
                h.engine().events.addListenerWithSceneGraphPriority(l, scene.get());
                h.frames(3);
                // Input comes first in a frame, so this is the case where counting the starting
                // frame itself would end the chain one frame early.
                h.tap({10, 10});
                break;
            }
            case From::Update:
                starter->onUpdate = start;
                starter->scheduleUpdate();
                break;
        }
        h.advance(2);
        ASSERT_GT(startedOn, 0u) << c.what;
        // If the end never came, endedOn is still 0 and the unsigned subtraction wraps to a huge
        // number, which fails too.
        EXPECT_EQ(endedOn - startedOn, 60u) << c.what;
    }
}
