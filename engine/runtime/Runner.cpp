// The one frame loop (see Runner.h); built into the engine library, so every host links it.
#include "engine/runtime/Runner.h"

#include "engine/core/Log.h"
#include "engine/java/JavaGate.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"

namespace eng {

// Runs a game frame by frame for hosts that block and hosts that are called back. Each turn polls
// the platform, advances the director by the frame time, moves the Java clock to the resulting
// game time, then draws, with hooks after the step and after the drawing. The platform's handlers
// are borrowed from launch until finish, which the destructor also calls.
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

Runner::Runner(Application& app, Platform& platform, Engine& engine, RunHooks hooks)
    : app_(app), platform_(platform), engine_(engine), hooks_(std::move(hooks)) {}

Runner::~Runner() {
    finish();
}

bool Runner::launch() {
    engine_.director.setFrameSize(platform_.frameSize());
    // Background and foreground come from the platform; the game decides what they mean.
    oldBackground_ = platform_.onBackground;
    oldForeground_ = platform_.onForeground;
    // Both handlers capture this, so they must be off the platform before the Runner dies. They
    // mirror each other: sound stops before the game hears of the background and resumes after it
    // hears of the return.
    platform_.onBackground = [this] {
        engine_.audio.pauseAll();
        app_.applicationDidEnterBackground();
    };
    platform_.onForeground = [this] {
        app_.applicationWillEnterForeground();
        engine_.audio.resumeAll();
    };
    if (!app_.applicationDidFinishLaunching()) {
        log("Runner: the application failed to launch");
        // finish does nothing until launched_ is set, so a failed launch has to restore the
        // handlers here.
        platform_.onBackground = oldBackground_;
        platform_.onForeground = oldForeground_;
        return false;
    }
    launched_ = true;
    if (hooks_.afterLaunch) hooks_.afterLaunch();
    return true;
}

bool Runner::step() {
    if (!platform_.pollEvents()) return false;
    loopTime_ += stepFrame(platform_, engine_);
    if (hooks_.afterStep) hooks_.afterStep(engine_.director.getTotalTime());
    // An ending step still reaches afterStep, but the false result makes runApplication skip show
    // for it.
    return !engine_.director.isEnded();
}

bool Runner::show() {
    drawFrame(engine_);
    // Counts even when drawFrame drew nothing because the director is stopped.
    ++shown_;
    return !hooks_.afterFrame || hooks_.afterFrame(engine_.director.getTotalTime(), shown_);
}

void Runner::finish() {
    if (!launched_) return;
    // Cleared before the hook runs, so a nested or later finish returns at once.
    launched_ = false;
    if (hooks_.beforeExit) hooks_.beforeExit();
    platform_.onBackground = oldBackground_;
    platform_.onForeground = oldForeground_;
}

int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts) {
    return runApplication(app, platform, engine, opts, RunHooks{});
}

int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts,
                   const RunHooks& hooks) {
    Runner runner(app, platform, engine, hooks);
    if (!runner.launch()) return 1;
    for (;;) {
        if (engine.director.isEnded()) break;
        // A negative limit never stops the run, and 0 stops it before the first step. The margin
        // absorbs rounding in the summed frame times: with a limit of 1.0, a sum of 0.9999999995
        // already ends the run.
        if (opts.seconds >= 0.0 && runner.loopTime() + 1e-9 >= opts.seconds) break;
        if (!runner.step() || !runner.show()) break;
    }
    runner.finish();
    return 0;
}

}  // namespace eng
