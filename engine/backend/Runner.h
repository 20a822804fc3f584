// The frame loop every backend shares: launch the application, then poll events, run one
// director frame and hand the draw list to the renderer, until the game ends, the requested
// game time has passed or the window closes.
#pragma once

#include <functional>

#include "engine/backend/Platform.h"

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

// Runs `app` on `platform` with `engine`. Returns 0 (1 when the application failed to launch).
int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts);
int runApplication(Application& app, Platform& platform, Engine& engine, const RunOptions& opts,
                   const RunHooks& hooks);

}  // namespace eng
