// Screenshots and frame statistics of a headless run: the pictures come from the desktop's
// GLES 2 renderer on an offscreen GL context, so they show what the window would show.
#pragma once

#include <memory>

#include "engine/backend/Runner.h"
#include "main/Options.h"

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

    // Opens the offscreen view when the options ask for pictures. False (with a message on
    // stderr) when they do and it cannot be had.
    bool open(const Options& options);
    // The renderer for the engine (null: none needed, the engine draws nothing).
    eng::Renderer* renderer() const;
    // The run's hooks with screenshots and statistics added after `inner`.
    eng::RunHooks hooks(eng::Engine& engine, const Options& options, eng::RunHooks inner);

private:
    struct View;
    std::unique_ptr<View> view_;
};
