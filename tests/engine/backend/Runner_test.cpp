// The shared frame loop: the game time it runs for, and how it stops.
#include "engine/backend/Runner.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Runs the shared frame loop with a tiny application on the harness's platform and engine, and
// checks how many frames it makes and why it stops. The application starts one scene and counts
// its lifecycle calls, and the renderer counts the frames it is given. Hooks passed to the loop
// close the window, send the game to the background or stop the director at chosen moments.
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
    // The harness keeps a pointer, so the renderer is declared before it and outlives it.
    o.renderer = &r;
    test::Harness h(o);
    App app;
    RunOptions opts;
    opts.seconds = 1.0;
    uint64_t lastFrame = 0;
    RunHooks hooks;
    hooks.afterFrame = [&](double, uint64_t f) {
        lastFrame = f;
        // The application merely counts these calls and does not stop the director, so the run
        // still draws 60 frames for its one second.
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
    // The director is ended during launch, before the first frame, and the loop still counts one
    // frame before it returns.
    app.endAfterLaunch = true;
    RunOptions opts;  // no time limit
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts), 0);
    EXPECT_TRUE(h.director().isEnded());
    EXPECT_EQ(h.frameCount(), 1u);

    // A fresh harness is needed because the first one's director has already ended.
    test::Harness h2;
    App app2;
    RunHooks hooks;
    hooks.afterFrame = [&](double, uint64_t f) {
        // Closing is asked for after frame 5, and no sixth frame follows. With no time limit set,
        // this is what ends the loop.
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
    // With the director stopped the game clock stays at 0.0 and would never reach 0.5 s, so the
    // limit must not depend on that clock alone.
    hooks.afterLaunch = [&] { h.director().stopAnimation(); };
    EXPECT_EQ(runApplication(app, h.platform(), h.engine(), opts, hooks), 0);
    EXPECT_EQ(h.time(), 0.0);
}
