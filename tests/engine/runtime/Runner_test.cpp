// The shared frame loop: the game time it runs for, how it stops, and the Java side's clock it
// feeds.
#include "engine/runtime/Runner.h"

#include <gtest/gtest.h>

#include "engine/java/HostJavaGate.h"
#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

struct App : Application {
    int launched = 0, background = 0, foreground = 0;
    bool endAfterLaunch = false;
    bool applicationDidFinishLaunching() override {
        ++launched;
        director().setDesignResolutionSize(640, 1136);
        Ref<Scene> s = Scene::create();
        s->setName("First");
        director().runWithScene(s);
        if (endAfterLaunch) director().end();
        return true;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

struct CountingRenderer : Renderer {
    int frames = 0;
    void renderFrame(const DrawList&) override { ++frames; }
};

}  // namespace

TEST(Runner, RunsForTheRequestedGameTime) {
    CountingRenderer r;
    test::HarnessOptions o;
    o.renderer = &r;
    test::Harness h(o);
    App app;
    RunOptions opts;
    opts.seconds = 1.0;
    uint64_t lastFrame = 0;
    RunHooks hooks;
    hooks.afterFrame = [&](double, uint64_t f) {
        lastFrame = f;
        if (f == 30) h.platform().enterBackground();
        if (f == 31) h.platform().enterForeground();
        return true;
    };
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts, hooks), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(lastFrame, 60u);
    EXPECT_EQ(r.frames, 60);
    EXPECT_NEAR(h.time(), 1.0, 1e-4);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(h.runningSceneName(), "First");
}

TEST(Runner, StopsWhenTheGameEndsOrTheWindowCloses) {
    test::Harness h;
    App app;
    app.endAfterLaunch = true;
    RunOptions opts;  // no time limit
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts), 0);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(h.frameCount(), 1u);

    test::Harness h2;
    App app2;
    RunHooks hooks;
    hooks.afterFrame = [&](double, uint64_t f) {
        if (f == 5) h2.platform().close();
        return true;
    };
    EXPECT_EQ(runApplication(app2, h2.platform(), h2.engine(), opts, hooks), 0);
    EXPECT_EQ(h2.frameCount(), 5u);
}

TEST(Runner, StoppedLoopStillEndsAtTheTimeLimit) {
    test::Harness h;
    App app;
    RunOptions opts;
    opts.seconds = 0.5;
    RunHooks hooks;
    hooks.afterLaunch = [&] { h.director().stopAnimation(); };
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts, hooks), 0);
    EXPECT_EQ(h.time(), 0.0);
}

// Every frame of the loop brings the current Java gate's clock to the game time (a stopped loop
// keeps it still), so the host gate's delayed answers fall due on game time with nobody else
// feeding it.
TEST(Runner, EachFrameFeedsTheJavaSidesClock) {
    test::Harness h;
    HostJavaGate gate;
    setJavaGate(&gate);
    App app;
    RunOptions opts;
    opts.seconds = 1.0;
    std::vector<double> seen;
    RunHooks hooks;
    hooks.afterFrame = [&](double gameTime, uint64_t f) {
        EXPECT_DOUBLE_EQ(gate.gameTime(), gameTime);
        if (f == 20) h.director().stopAnimation();
        if (f == 20 || f == 40) seen.push_back(gate.gameTime());
        if (f == 40) h.director().startAnimation();
        return true;
    };
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts, hooks), 0);
    setJavaGate(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], seen[1]);  // stopped from frame 20 to 40
    EXPECT_DOUBLE_EQ(gate.gameTime(), h.time());
    EXPECT_NEAR(h.time(), 40.0 / 60.0, 1e-4);

    // The harness steps through the same frame, so tests see the same clock.
    h.advance(0.5);
    EXPECT_DOUBLE_EQ(hostJavaGate().gameTime(), h.time());
}

// A host called back once per shown frame (the browser's animation frames) drives the same loop
// object: several game steps, then one frame shown. Each step feeds the Java side's clock and
// the step hook; only shown frames are drawn and counted; finishing puts the platform's own
// handlers back once.
TEST(Runner, AHostThatShowsEveryFewStepsDrawsOncePerShownFrame) {
    CountingRenderer r;
    test::HarnessOptions o;
    o.renderer = &r;
    test::Harness h(o);
    HostJavaGate gate;
    setJavaGate(&gate);
    int platformsOwn = 0;
    h.platform().onBackground = [&] { ++platformsOwn; };
    App app;
    int steps = 0, exits = 0;
    std::vector<uint64_t> shown;
    RunHooks hooks;
    hooks.afterStep = [&](double gameTime) {
        ++steps;
        EXPECT_DOUBLE_EQ(gate.gameTime(), gameTime);
    };
    hooks.afterFrame = [&](double, uint64_t frame) {
        shown.push_back(frame);
        return true;
    };
    hooks.beforeExit = [&] { ++exits; };
    {
        Runner runner(app, h.platform(), h.engine(), hooks);
        ASSERT_TRUE(runner.launch());
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < 4; ++i) ASSERT_TRUE(runner.step());
            EXPECT_TRUE(runner.show());
        }
        h.platform().enterBackground();  // the loop's handler: the game hears it
        EXPECT_EQ(app.background, 1);
        EXPECT_EQ(platformsOwn, 0);
        EXPECT_NEAR(runner.loopTime(), 12.0 / 60.0, 1e-6);
        runner.finish();
        runner.finish();
    }  // and not again when it goes
    setJavaGate(nullptr);
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(r.frames, 3);
    EXPECT_EQ(shown, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(exits, 1);
    EXPECT_NEAR(h.time(), 12.0 / 60.0, 1e-4);
    h.platform().enterBackground();  // the platform's own handler is back
    EXPECT_EQ(platformsOwn, 1);
    EXPECT_EQ(app.background, 1);
}

// A game that fails to launch leaves the platform as it found it, and nothing of the run's end.
TEST(Runner, AFailedLaunchPutsThePlatformsHandlersBack) {
    struct FailingApp : App {
        bool applicationDidFinishLaunching() override { return false; }
    } app;
    test::Harness h;
    int platformsOwn = 0;
    h.platform().onBackground = [&] { ++platformsOwn; };
    int launched = 0, exits = 0;
    RunHooks hooks;
    hooks.afterLaunch = [&] { ++launched; };
    hooks.beforeExit = [&] { ++exits; };
    {
        Runner runner(app, h.platform(), h.engine(), hooks);
        EXPECT_FALSE(runner.launch());
    }
    h.platform().enterBackground();
    EXPECT_EQ(platformsOwn, 1);
    EXPECT_EQ(launched, 0);
    EXPECT_EQ(exits, 0);
    RunOptions opts;
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts, hooks), 1);
}
