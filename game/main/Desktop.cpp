// The desktop window run: SDL2 window, GLES 2 renderer, SDL2_mixer sound, mouse and fingers as
// touches, placeholders for the simulated ads, screenshots and statistics. Without a display
// it says so and runs headless. (The offscreen view of headless screenshots is Capture.cpp.)
#include "main/Desktop.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bridge/host/AdOverlay.h"
#include "bridge/host/HostJava.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "main/GlView.h"
#include "main/HeadlessRun.h"
#include "main/Play.h"
#include "main/PlayExtras.h"

namespace {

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

// The window: touches go to the ad placeholders first, which take them while a full-screen ad
// is up.
class WindowTarget final : public PlayTarget {
public:
    bool open(const PlaySettings& settings, const eng::SurfaceAttributes& surface) override {
        eng::SdlOptions o;
        o.frame = settings.frame;
        o.title = "Rougeline";
        o.surface = surface;
        autoplay_ = settings.options.autoplay;
        return view_.open(o);
    }
    eng::Platform& platform() override { return view_.platform; }
    eng::Renderer* renderer() override { return view_.gl.get(); }
    eng::AudioPlayer* audio() override { return view_.platform.audio(); }
    bool quietAfterStart() const override { return false; }

    PlayHooks attach(eng::Engine& engine) override {
        engine.director.setView(true);
        eng::SdlPlatform& p = view_.platform;
        ads_ = std::make_unique<AdOverlay>(hostJava(), engine.text, *view_.gl, placeholderFont());
        AdOverlay* ads = ads_.get();
        // The bot cannot see the placeholders, so while it plays full-screen ads close by themselves.
        ads->setAutoClose(autoplay_);
        p.inputFilter = [ads](const eng::InputEvent& e) {
            if (e.key == eng::KeyCode::P && e.kind == eng::InputEvent::Kind::KeyReleased) {
                savePhotoForKey();
                return true;
            }
            return e.key == eng::KeyCode::P || ads->consume(e);
        };

        PlayHooks hooks;
        hooks.frame.overlay = [ads, &engine] {
            ads->draw(engine.director.getTotalTime(), engine.director.getWinSize());
        };
        hooks.frame.present = [&p] { p.present(); };
        hooks.frame.idle = [&p] { p.waitForEvent(50); };
        // Captured frames are drawn at the full frame size even when the window is smaller.
        hooks.frame.nextCapture = [&p, &engine](double next) {
            p.setFullSizeNextFrame(engine.director.getTotalTime() + p.frameTime() + 1e-6 >= next);
        };
        return hooks;
    }
    void finished() override {
        view_.platform.inputFilter = nullptr;
        ads_.reset();
    }

private:
    GlView view_;
    std::unique_ptr<AdOverlay> ads_;
    bool autoplay_ = false;
};

}  // namespace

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
    PlaySettings settings;
    std::string error;
    if (!playSettingsFrom(options, settings, error)) {
        std::fprintf(stderr, "rougeline: %s\n", error.c_str());
        return 1;
    }
    // The window (and its GL context) outlives the engine, whose textures live in it.
    WindowTarget window;
    if (const std::optional<int> status = play(window, settings)) return *status;
    std::fprintf(stderr, "rougeline: the window cannot be opened; running headless instead\n");
    return runHeadless(settings);
}
