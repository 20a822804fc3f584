// One backend interface: a window or surface of some size, input events, a clock, audio and a
// renderer. Headless, SDL and web each implement it; the loop below is shared.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Input.h"

namespace eng {

class Renderer;
class AudioPlayer;
class Application;

class Platform {
public:
    virtual ~Platform() = default;
    // Window (surface) size in pixels.
    virtual Size frameSize() const = 0;
    // Moves pending window events into the engine's input queue (touches in design
    // coordinates through the director's exact-fit mapping). Returns false when the window closed.
    virtual bool pollEvents() = 0;
    // Seconds of the frame just finished (fixed 1/60 s headless).
    virtual float frameTime() = 0;
    virtual Renderer* renderer() { return nullptr; }
    virtual AudioPlayer* audio() { return nullptr; }
    // Called when the app goes to the background / foreground (minimised / restored window).
    std::function<void()> onBackground, onForeground;
};

// Options common to every way of running the game.
struct RunOptions {
    double seconds = -1.0;  // stop after this much game time (-1: until the game ends)
    // Screenshots: (game time, file).
    std::vector<std::pair<double, std::string>> screenshots;
    bool stats = false;
};

}  // namespace eng
