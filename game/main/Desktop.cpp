// The desktop window run: SDL2 window, GLES 2 renderer, SDL2_mixer sound, mouse and fingers as
// touches, placeholders for the simulated ads, screenshots and statistics. Without a display
// it says so and runs headless. Also the offscreen view that gives headless runs screenshots.
#include "main/Desktop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AppDelegate.h"
#include "bridge/host/AdOverlay.h"
#include "bridge/host/HostJava.h"
#include "engine/backend/FrameLoop.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "main/Capture.h"
#include "main/HeadlessRun.h"
#include "main/PlayExtras.h"
#include "main/Trace.h"

namespace {

namespace fs = std::filesystem;

// Placeholder texts use a plain system face; the game's own fonts are display faces.
constexpr const char* kSystemFont = ROUGELINE_SYSTEM_FONT;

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

std::string placeholderFont() {
    std::error_code ec;
    return fs::exists(kSystemFont, ec) ? kSystemFont : "MilkyNice-Clean.ttf";
}

// The key P: a photo of the look into the pictures folder, said on the terminal.
void savePhotoForKey() {
    const std::string file = photoFileForKey();
    std::string error = file.empty() ? "no pictures folder: HOME and XDG_PICTURES_DIR are unset" : "";
    if (!file.empty() && writeLookPhoto(file, error))
        std::printf("photo %s\n", file.c_str());
    else
        std::fprintf(stderr, "rougeline: no photo: %s\n", error.c_str());
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

// --- headless pictures --------------------------------------------------------------------

struct HeadlessCapture::View {
    eng::SdlPlatform offscreen;
    std::unique_ptr<eng::OnDemandRenderer> onDemand;
    std::unique_ptr<AdOverlay> ads;
};

HeadlessCapture::HeadlessCapture() = default;
HeadlessCapture::~HeadlessCapture() = default;

bool HeadlessCapture::open(const Options& options) {
    // Statistics count the drawing too, so they also get the real renderer.
    if (options.screenshots.empty() && options.sceneShotDir.empty() && !options.stats &&
        options.photos.empty())
        return true;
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
    // Only the pictures need drawing, unless the statistics are to count the drawing too.
    if (!options.stats)
        view_->onDemand = std::make_unique<eng::OnDemandRenderer>(*view_->offscreen.renderer());
    return true;
}

eng::Renderer* HeadlessCapture::renderer() const {
    if (!view_) return nullptr;
    if (view_->onDemand) return view_->onDemand.get();
    return view_->offscreen.renderer();
}

eng::RunHooks HeadlessCapture::hooks(eng::Engine& engine, const Options& options, eng::RunHooks inner) {
    eng::GlRenderer* gl = view_ ? view_->offscreen.glRenderer() : nullptr;
    if (gl) {
        // The design frame is known once the game has set it up at launch.
        auto launched = inner.afterLaunch;
        inner.afterLaunch = [gl, launched] {
            gl->setDesignSize(eng::director().getWinSize());
            if (launched) launched();
        };
    }
    eng::FrameHooks hooks = sceneShots(options);
    if (gl) {
        // The ad placeholders are part of the picture, as in the window. Input stays the
        // script's (headless runs are driven, not played), so full-screen ads close by themselves.
        view_->ads = std::make_unique<AdOverlay>(hostJava(), engine.text, *gl, placeholderFont());
        AdOverlay* ads = view_->ads.get();
        ads->setAutoClose(true);
        eng::OnDemandRenderer* onDemand = view_->onDemand.get();
        hooks.overlay = [ads, onDemand, &engine] {
            ads->update(engine.director.getTotalTime());
            if (!onDemand || onDemand->isDrawing()) ads->render(engine.director.getWinSize());
        };
        if (onDemand) {
            // Draw the frame that reaches the next picture's time, and no other.
            const float step = view_->offscreen.frameTime();
            hooks.nextCapture = [onDemand, step, &engine](double next) {
                onDemand->setDrawing(engine.director.getTotalTime() + step + 1e-6 >= next);
            };
        }
    }
    return eng::captureHooks(engine, runOptionsOf(options), hooks, std::move(inner));
}

// --- the window ---------------------------------------------------------------------------

int runDesktop(const Options& options) {
    if (!haveDisplay()) {
        std::fprintf(
            stderr,
            "rougeline: no display ($DISPLAY and $WAYLAND_DISPLAY are unset); running headless instead\n");
        return runHeadless(options);
    }
    if (!options.scriptFile.empty()) {
        std::fprintf(stderr, "rougeline: --script replays input headless only (add --headless)\n");
        return 2;
    }

    eng::EngineConfig config;
    std::string error;
    if (!engineConfigFromOptions(options, config, error)) {
        std::fprintf(stderr, "rougeline: %s\n", error.c_str());
        return 1;
    }

    const int sink =
        eng::addLogSink([trace = options.trace && options.traceWhat.log](const std::string& line) {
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
        o.title = "Rougeline";
        o.surface = app.surfaceAttributes();
        if (!platform.open(o)) {
            eng::removeLogSink(sink);
            std::fprintf(stderr, "rougeline: the window cannot be opened; running headless instead\n");
            return runHeadless(options);
        }
        config.renderer = platform.renderer();
        config.audio = platform.audio();
        eng::Engine engine(config);
        engine.director.setView(true);
        installHostJava(options.java);

        installTrace(options, engine);
        engine.director.onEnd = [trace = options.trace] {
            if (trace) std::printf("end at %.2f\n", eng::director().getTotalTime());
        };

        AdOverlay ads(hostJava(), engine.text, *platform.glRenderer(), placeholderFont());
        // The bot cannot see the placeholders, so while it plays full-screen ads close by themselves.
        ads.setAutoClose(options.autoplay);
        platform.inputFilter = [&ads](const eng::InputEvent& e) {
            if (e.key == eng::KeyCode::P && e.kind == eng::InputEvent::Kind::KeyReleased) {
                savePhotoForKey();
                return true;
            }
            return e.key == eng::KeyCode::P || ads.consume(e);
        };

        eng::FrameHooks hooks = sceneShots(options);
        hooks.overlay = [&ads, &engine] {
            ads.draw(engine.director.getTotalTime(), engine.director.getWinSize());
        };
        hooks.present = [&platform] { platform.present(); };
        hooks.idle = [&platform] { platform.waitForEvent(50); };
        // Captured frames are drawn at the full frame size even when the window is smaller.
        hooks.nextCapture = [&platform, &engine](double next) {
            platform.setFullSizeNextFrame(engine.director.getTotalTime() + platform.frameTime() + 1e-6 >=
                                          next);
        };
        eng::RunHooks inner;
        // The simulated Java side keeps game time (its rewarded ad answers after a delay).
        inner.afterFrame = [&platform, &engine](double, uint64_t) {
            if (engine.director.isAnimating()) eng::javaGate().tick(platform.frameTime());
            return true;
        };
        inner = playExtrasHooks(options, config.seed, std::move(inner));
        status = eng::runFrameLoop(app, platform, engine, runOptionsOf(options), hooks, inner);
        platform.inputFilter = nullptr;
        removeTrace(engine);
        engine.director.onEnd = nullptr;
    }
    eng::removeLogSink(sink);
    std::fflush(stdout);
    return status;
}
