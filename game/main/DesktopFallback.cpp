// Builds without the window backend: a play run without --headless falls back to headless.
#include <cstdio>

#include "main/Capture.h"
#include "main/Desktop.h"
#include "main/HeadlessRun.h"

int runDesktop(const Options& options) {
    std::fprintf(stderr, "rougeline: the desktop window is not built yet; running headless instead%s\n",
                 options.seconds < 0.0 ? " (until the game ends; --seconds S stops earlier)" : "");
    return runHeadless(options);
}

// Without the desktop backend there is no renderer to take pictures with.
struct HeadlessCapture::View {};
HeadlessCapture::HeadlessCapture() = default;
HeadlessCapture::~HeadlessCapture() = default;

bool HeadlessCapture::open(const PlaySettings& settings) {
    if (!wanted(settings)) return true;
    std::fprintf(stderr,
                 "rougeline: screenshots and --stats need the desktop backend (SDL2 and OpenGL ES 2)\n");
    return false;
}

eng::Renderer* HeadlessCapture::renderer() const {
    return nullptr;
}

PlayHooks HeadlessCapture::attach(eng::Engine&) {
    return {};
}
