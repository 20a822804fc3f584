// The shared frame loop (see Runner.h); built into the engine library, so every backend links it.
#include "engine/runtime/Runner.h"

#include "engine/core/Log.h"
#include "engine/java/JavaGate.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace eng {

float stepFrame(Platform& platform, Engine& engine) {
    Director& director = engine.director;
    director.setFrameSize(platform.frameSize());
    const float dt = platform.frameTime();
    director.mainLoop(dt);
    // The one place the Java side learns the game time; a stopped loop keeps it still.
    javaGate().advanceTo(director.getTotalTime());
    return dt;
}

void drawFrame(Engine& engine) {
    const Director& director = engine.director;
    if (!director.isEnded() && director.isAnimating() && engine.renderer)
        engine.renderer->renderFrame(director.getDrawList());
}

float runFrame(Platform& platform, Engine& engine) {
    const float dt = stepFrame(platform, engine);
    drawFrame(engine);
    return dt;
}

int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts) {
    return runApplication(app, platform, engine, opts, RunHooks{});
}

int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts,
                   const RunHooks& hooks) {
    Director& director = engine.director;
    director.setFrameSize(platform.frameSize());
    // Background and foreground come from the platform; the game decides what they mean.
    auto oldBackground = platform.onBackground;
    auto oldForeground = platform.onForeground;
    platform.onBackground = [&] {
        engine.audio.pauseAll();
        app.applicationDidEnterBackground();
    };
    platform.onForeground = [&] {
        app.applicationWillEnterForeground();
        engine.audio.resumeAll();
    };
    if (!app.applicationDidFinishLaunching()) {
        log("Runner: the application failed to launch");
        platform.onBackground = oldBackground;
        platform.onForeground = oldForeground;
        return 1;
    }
    if (hooks.afterLaunch) hooks.afterLaunch();
    // Time as the loop counts it: also advances while the director is stopped, so a run with a
    // time limit always ends.
    double loopTime = 0.0;
    uint64_t frame = 0;
    for (;;) {
        if (director.isEnded()) break;
        if (opts.seconds >= 0.0 && loopTime + 1e-9 >= opts.seconds) break;
        if (!platform.pollEvents()) break;
        loopTime += runFrame(platform, engine);
        if (director.isEnded()) break;
        ++frame;
        if (hooks.afterFrame && !hooks.afterFrame(director.getTotalTime(), frame)) break;
    }
    if (hooks.beforeExit) hooks.beforeExit();
    platform.onBackground = oldBackground;
    platform.onForeground = oldForeground;
    return 0;
}

}  // namespace eng
