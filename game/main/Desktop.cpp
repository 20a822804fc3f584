// The desktop window run: SDL2 window, GLES 2 renderer, SDL2_mixer sound, mouse and fingers as
// touches, placeholders for the simulated ads, screenshots and statistics. Without a display
// it says so and runs headless. Also the offscreen view that gives headless runs screenshots.
#include "main/Desktop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/AppDelegate.h"
#include "engine/backend/sdl/AdOverlay.h"
#include "engine/backend/sdl/FrameLoop.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/java/HostJavaGate.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "main/Capture.h"
#include "main/Headless_Run.h"

#ifndef ROUGELINE_ASSET_DIR
#define ROUGELINE_ASSET_DIR ""
#endif

namespace {

namespace fs = std::filesystem;

// Placeholder texts use a plain system face; the game's own fonts are display faces.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

eng::RunOptions runOptionsOf(const Options& options) {
    eng::RunOptions run;
    run.seconds = options.seconds;
    run.screenshots = options.screenshots;
    run.stats = options.stats;
    return run;
}

eng::FrameHooks sceneShots(const Options& options) {
    eng::FrameHooks hooks;
    hooks.sceneShotDir = options.sceneShotDir;
    return hooks;
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

// --- headless pictures --------------------------------------------------------------------

struct Headless_Capture::View {
    eng::SdlPlatform offscreen;
};

Headless_Capture::Headless_Capture() = default;
Headless_Capture::~Headless_Capture() = default;

bool Headless_Capture::Open(const Options& options) {
    // Statistics count the drawing too, so they also get the real renderer.
    if (options.screenshots.empty() && options.sceneShotDir.empty() && !options.stats) return true;
    view_ = std::make_unique<View>();
    eng::SdlOptions o;
    o.frame = options.size;
    o.offscreen = true;
    o.sound = false;
    if (!view_->offscreen.open(o)) {
        std::fprintf(stderr,
                     "rougeline: screenshots need an offscreen OpenGL ES context, which is not available\n");
        view_.reset();
        return false;
    }
    return true;
}

eng::Renderer* Headless_Capture::Renderer() const {
    return view_ ? view_->offscreen.renderer() : nullptr;
}

eng::RunHooks Headless_Capture::Hooks(eng::Engine& engine, const Options& options, eng::RunHooks inner) {
    eng::GlRenderer* gl = view_ ? view_->offscreen.glRenderer() : nullptr;
    if (gl) {
        // The design frame is known once the game has set it up at launch.
        auto launched = inner.afterLaunch;
        inner.afterLaunch = [gl, launched] {
            gl->setDesignSize(eng::director().getWinSize());
            if (launched) launched();
        };
    }
    return eng::captureHooks(engine, runOptionsOf(options), sceneShots(options), std::move(inner));
}

// --- the window ---------------------------------------------------------------------------

int runDesktop(const Options& options) {
    if (!haveDisplay()) {
        std::fprintf(
            stderr,
            "rougeline: no display ($DISPLAY and $WAYLAND_DISPLAY are unset); running headless instead\n");
        return Run_Headless(options);
    }
    if (!options.scriptFile.empty()) {
        std::fprintf(stderr, "rougeline: --script replays input headless only (add --headless)\n");
        return 2;
    }

    eng::EngineConfig config;
    for (const auto& dir : options.assetDirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "rougeline: asset folder '%s' is not a readable folder\n", dir.c_str());
            return 1;
        }
        config.assetPaths.push_back(dir);
    }
    if (*ROUGELINE_ASSET_DIR) config.assetPaths.push_back(ROUGELINE_ASSET_DIR);
    std::string error;
    const std::string folder = Data_Folder(options, error);
    if (folder.empty()) {
        std::fprintf(stderr, "rougeline: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        std::fprintf(stderr, "rougeline: cannot use data folder '%s': %s\n", folder.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    config.storePath = Store_File(folder);
    config.seed = options.seed ? *options.seed : std::random_device{}();

    const int sink = eng::addLogSink([trace = options.trace](const std::string& line) {
        if (trace)
            std::printf("log %s\n", line.c_str());
        else
            std::fprintf(stderr, "rougeline: %s\n", line.c_str());
    });
    if (options.trace) std::printf("seed %u\n", config.seed);

    AppDelegate app;
    int status = 0;
    {
        // The window (and its GL context) outlives the engine, whose textures live in it.
        eng::SdlPlatform platform;
        eng::SdlOptions o;
        o.frame = options.size;
        o.surface = app.surfaceAttributes();
        if (!platform.open(o)) {
            eng::removeLogSink(sink);
            std::fprintf(stderr, "rougeline: the window cannot be opened; running headless instead\n");
            return Run_Headless(options);
        }
        config.renderer = platform.renderer();
        config.audio = platform.audio();
        eng::Engine engine(config);
        engine.director.setView(true);
        eng::installHostJavaGate(options.java);

        if (options.trace) {
            engine.director.onSceneChanged = [](eng::Scene* scene) {
                std::printf("scene %s at %.2f\n", scene ? scene->getName().c_str() : "(none)",
                            eng::director().getTotalTime());
            };
        }
        engine.director.onEnd = [trace = options.trace] {
            if (trace) std::printf("end at %.2f\n", eng::director().getTotalTime());
        };

        std::error_code fontEc;
        const std::string font = fs::exists(kSystemFont, fontEc) ? kSystemFont : "MilkyNice-Clean.ttf";
        eng::AdOverlay ads(eng::hostJavaGate(), engine.text, *platform.glRenderer(), font);
        platform.inputFilter = [&ads](const eng::InputEvent& e) { return ads.consume(e); };

        eng::FrameHooks hooks = sceneShots(options);
        hooks.overlay = [&ads, &engine] {
            ads.draw(engine.director.getTotalTime(), engine.director.getWinSize());
        };
        hooks.present = [&platform] { platform.present(); };
        hooks.idle = [&platform] { platform.waitForEvent(50); };
        eng::RunHooks inner;
        // The simulated Java side keeps game time (its rewarded ad answers after a delay).
        inner.afterFrame = [&platform, &engine](double, uint64_t) {
            if (engine.director.isAnimating()) eng::javaGate().tick(platform.frameTime());
            return true;
        };
        status = eng::runFrameLoop(app, platform, engine, runOptionsOf(options), hooks, inner);
        platform.inputFilter = nullptr;
        engine.director.onSceneChanged = nullptr;
        engine.director.onEnd = nullptr;
    }
    eng::removeLogSink(sink);
    std::fflush(stdout);
    return status;
}
