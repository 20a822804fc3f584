// The frame loop every backend shares: launch the application, then poll events, run one
// director frame and hand the draw list to the renderer, until the game ends, the requested
// game time has passed or the window closes.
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

// Runs `app` on `platform` with `engine`. Returns 0 (1 when the application failed to launch).
int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts);
int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts,
                   const RunHooks& hooks);

}  // namespace eng
