// Screenshots and statistics of a headless run (see the header), drawn offscreen by the
// window's renderer.
#include "main/Capture.h"

#include <cstdio>
#include <memory>

#include "bridge/host/AdOverlay.h"
#include "bridge/host/HostJava.h"
#include "engine/runtime/Engine.h"
#include "main/GlView.h"

struct HeadlessCapture::View {
    GlView offscreen;
    std::unique_ptr<eng::OnDemandRenderer> onDemand;
    std::unique_ptr<AdOverlay> ads;
};

HeadlessCapture::HeadlessCapture() = default;
HeadlessCapture::~HeadlessCapture() = default;

bool HeadlessCapture::open(const PlaySettings& settings) {
    // Statistics count the drawing too, so they also get the real renderer.
    if (!wanted(settings)) return true;
    view_ = std::make_unique<View>();
    eng::SdlOptions o;
    o.frame = settings.frame;
    o.offscreen = true;
    o.sound = false;
    if (!view_->offscreen.open(o)) {
        std::fprintf(stderr,
                     "rougeline: screenshots need an offscreen OpenGL ES context, which is not available\n");
        view_.reset();
        return false;
    }
    // Only the pictures need drawing, unless the statistics are to count the drawing too.
    if (!settings.loop.stats) view_->onDemand = std::make_unique<eng::OnDemandRenderer>(*view_->offscreen.gl);
    return true;
}

eng::Renderer* HeadlessCapture::renderer() const {
    if (!view_) return nullptr;
    if (view_->onDemand) return view_->onDemand.get();
    return view_->offscreen.gl.get();
}

PlayHooks HeadlessCapture::attach(eng::Engine& engine) {
    PlayHooks hooks;
    if (!view_) return hooks;
    eng::GlRenderer* gl = view_->offscreen.gl.get();
    // The design frame is known once the game has set it up at launch.
    hooks.run.afterLaunch = [gl] { gl->setDesignSize(eng::director().getWinSize()); };
    // The ad placeholders are part of the picture, as in the window. Input stays the script's
    // (headless runs are driven, not played), so full-screen ads close by themselves.
    view_->ads = std::make_unique<AdOverlay>(hostJava(), engine.text, *gl, placeholderFont());
    AdOverlay* ads = view_->ads.get();
    ads->setAutoClose(true);
    eng::OnDemandRenderer* onDemand = view_->onDemand.get();
    hooks.frame.overlay = [ads, onDemand, &engine] {
        ads->update(engine.director.getTotalTime());
        if (!onDemand || onDemand->isDrawing()) ads->render(engine.director.getWinSize());
    };
    if (onDemand) {
        // Draw the frame that reaches the next picture's time, and no other.
        const float step = view_->offscreen.platform.frameTime();
        hooks.frame.nextCapture = [onDemand, step, &engine](double next) {
            onDemand->setDrawing(engine.director.getTotalTime() + step + 1e-6 >= next);
        };
    }
    return hooks;
}
