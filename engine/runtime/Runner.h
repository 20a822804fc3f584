// The frame loop every host shares: launch the application, then poll events, run one director
// frame and hand the draw list to the renderer, until the game ends, the requested game time
// has passed or the window closes. Backends are platforms only; this is the loop.
#pragma once

#include <functional>

#include "engine/runtime/Platform.h"

namespace eng {

class Application;
class Engine;

// Per-frame hook, called after the frame has been drawn with the game time reached and the
// frame number (from 1). Returning false stops the loop (screenshots, stats, replays).
using FrameHook = std::function<bool(double gameTime, uint64_t frame)>;

struct RunHooks {
    FrameHook afterFrame;
    // Called once after launch, before the first frame (e.g. to install a trace sink).
    std::function<void()> afterLaunch;
    // Called after each game step, with the game time reached (before the frame is shown).
    std::function<void(double gameTime)> afterStep;
    // Called once when the loop ends, before runApplication returns.
    std::function<void()> beforeExit;
};

// One frame as the loop runs it, once the platform's events have been polled: stepFrame, then
// drawFrame. The test harness steps through here too. Returns the frame's length in seconds.
float runFrame(Platform& platform, Engine& engine);
// The frame's logic: the director takes the platform's frame size and steps by its frame time,
// then the current Java gate's clock is brought to the game time (the host gate's delayed
// answers run on it; this is the one place that feeds it). Returns the step in seconds.
float stepFrame(Platform& platform, Engine& engine);
// Hands the director's draw list to the engine's renderer, unless the loop is stopped or the
// game has ended. Loops that step several times per shown frame (the browser's) draw once.
void drawFrame(Engine& engine);

// The one frame loop, for hosts that block (runApplication) and hosts called back once per
// shown frame (the browser's animation frames) alike: launch() once, then step() for each game
// step and show() for each frame shown, then finish(). A blocking host shows every step.
class Runner {
public:
    Runner(Application& app, Platform& platform, Engine& engine, RunHooks hooks = {});
    // Finishes a launched run that was not finished.
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The platform's frame size, its background and foreground handlers (they pause and resume
    // the sound and tell the game), the game's launch, then afterLaunch. False when the game
    // fails to launch (the platform's handlers are put back).
    bool launch();
    // One game step: the platform's events, then stepFrame (the director's frame and the Java
    // side's clock), then afterStep. False when there is nothing more to step: the surface has
    // closed (nothing is stepped) or the game has ended.
    bool step();
    // Shows the last step: drawFrame, then afterFrame with the game time and the number of
    // frames shown. False when a hook stops the run.
    bool show();
    // beforeExit, and the platform's own handlers back. Once; later calls do nothing.
    void finish();

    // Time as the loop counts it: also advances while the director is stopped, so a run with a
    // time limit always ends.
    double loopTime() const { return loopTime_; }

private:
    Application& app_;
    Platform& platform_;
    Engine& engine_;
    RunHooks hooks_;
    std::function<void()> oldBackground_, oldForeground_;
    double loopTime_ = 0.0;
    uint64_t shown_ = 0;
    bool launched_ = false;
};

// Runs `app` on `platform` with `engine`: launch, then step and show each frame until the game
// ends, the surface closes, a hook stops it or `opts.seconds` of loop time have passed. Returns
// 0 (1 when the application failed to launch).
int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts);
int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts,
                   const RunHooks& hooks);

}  // namespace eng
