// What the replay benchmarks share: the autoplay run they play (their defaults, then the
// caller's options, with a data folder of their own removed afterwards) through the GLES 2
// renderer on an offscreen context, seen by the benchmark's own renderer in front of it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drivers/InputScript.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "harness/desktop/OffscreenGl.h"
#include "main/Options.h"
#include "main/Play.h"

namespace bench {

// Plays the run's frames to `Counter` (a renderer built from the arguments given), which hands
// them on to the GL renderer.
template <class Counter>
class ReplayTarget final : public PlayTarget {
public:
    template <class... Args>
    explicit ReplayTarget(Args&&... args) : counter_(std::forward<Args>(args)...) {}
    bool open(const PlaySettings& settings, const eng::SurfaceAttributes&) override {
        platform_ = std::make_unique<ScriptedPlatform>(settings.frame, settings.script);
        return true;
    }
    eng::Platform& platform() override { return *platform_; }
    eng::Renderer* renderer() override { return &counter_; }
    PlayHooks attach(eng::Engine&) override { return {}; }
    bool quietAfterStart() const override { return true; }
    const Counter& counter() const { return counter_; }

private:
    Counter counter_;
    std::unique_ptr<ScriptedPlatform> platform_;
};

// Sets up the run for `tool` and calls `body(gl, settings, width, height)` with the renderer
// ready for the frame; returns 1 or 2 (with a line on stderr) when the run cannot be set up,
// else the body's result. The renderer is gone when this returns.
template <class Body>
int replay(const char* tool, int argc, char** argv, Body&& body) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--seconds", "170", "--seed", "7"};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::string dataDir = std::string("/tmp/") + tool + "_XXXXXX";
    if (!mkdtemp(dataDir.data())) return 1;
    args.emplace_back("--data");
    args.emplace_back(dataDir);
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dataDir};
    ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", tool, parsed.error.c_str());
        return 2;
    }
    PlaySettings settings;
    std::string error;
    if (!playSettingsFrom(parsed.options, settings, error)) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 1;
    }
    const int w = int(settings.frame.width), h = int(settings.frame.height);
    desktop_test::GlContext context(w, h);
    if (!context.ok()) {
        std::fprintf(stderr, "%s: no offscreen OpenGL ES context\n", tool);
        return 1;
    }
    eng::GlRenderer gl;
    if (!gl.ok()) {
        std::fprintf(stderr, "%s: the GLES 2 renderer could not be set up\n", tool);
        return 1;
    }
    gl.setFrameSize(w, h);
    gl.setDesignSize({640.f, 1136.f});
    return body(gl, settings, w, h);
}

}  // namespace bench
