// Screenshots and frame statistics of a headless run: the pictures come from the desktop's
// GLES 2 renderer on an offscreen GL context, so they show what the window would show.
#pragma once

#include <memory>

#include "engine/runtime/FrameLoop.h"
#include "main/Play.h"

namespace eng {
class Engine;
class Renderer;
}  // namespace eng

class HeadlessCapture {
public:
    HeadlessCapture();
    ~HeadlessCapture();
    HeadlessCapture(const HeadlessCapture&) = delete;
    HeadlessCapture& operator=(const HeadlessCapture&) = delete;

    // Whether the settings ask for pictures or statistics, which need a renderer.
    static bool wanted(const PlaySettings& settings) {
        return !settings.loop.screenshots.empty() || !settings.sceneShotDir.empty() || settings.loop.stats ||
               !settings.options.photos.empty();
    }
    // Opens the offscreen view when the settings ask for pictures or statistics. False (with a
    // message on stderr) when they do and it cannot be had.
    bool open(const PlaySettings& settings);
    // The renderer for the engine (null: none needed, the engine draws nothing).
    eng::Renderer* renderer() const;
    // The hooks of the run: the ad placeholders in the pictures, and drawing only the frames
    // that are captured (unless statistics count every one).
    PlayHooks attach(eng::Engine& engine);

private:
    struct View;
    std::unique_ptr<View> view_;
};
