// The browser platform (see the header). The page's script (web/page.js) listens to the page and
// calls the exported rl_web_* functions below; the platform turns those calls into the engine's
// input events, frame by frame.
#include "engine/backend/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/backend/web/WebAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace eng {
namespace {

WebPlatform* gPlatform = nullptr;

}  // namespace

WebPlatform* webPlatform() {
    return gPlatform;
}

WebPlatform::WebPlatform() {
    gPlatform = this;
}

WebPlatform::~WebPlatform() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
    if (gPlatform == this) gPlatform = nullptr;
}

bool WebPlatform::open(const WebOptions& options) {
    options_ = options;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;  // the canvas is opaque; render targets keep their own alpha
    attrs.depth = options.surface.depth > 0;
    attrs.stencil = options.surface.stencil > 0;
    attrs.antialias = options.surface.multisamples > 0;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    context_ = emscripten_webgl_create_context(options.canvas.c_str(), &attrs);
    if (context_ <= 0) {
        log("web: WebGL is not available (error %d)", context_);
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    readCanvasSize();
    sound_ = std::make_unique<WebAudioPlayer>();
    return true;
}

void WebPlatform::setRenderer(GlRenderer* renderer) {
    renderer_ = renderer;
    if (!renderer_) return;
    // The frame is the canvas's size: drawn straight into it.
    renderer_->setWindowSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
    renderer_->setFrameSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
}

void WebPlatform::readCanvasSize() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(options_.canvas.c_str(), &w, &h);
    double cw = 0, ch = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cw, &ch);
    if (w > 0 && h > 0) frame_ = {static_cast<float>(w), static_cast<float>(h)};
    css_ = {cw > 0 ? static_cast<float>(cw) : frame_.width, ch > 0 ? static_cast<float>(ch) : frame_.height};
}

Renderer* WebPlatform::renderer() {
    return renderer_;
}

AudioPlayer* WebPlatform::audio() {
    return sound_.get();
}

Vec2 WebPlatform::cssToDesign(float x, float y) const {
    const Vec2 framePoint{css_.width > 0 ? x * frame_.width / css_.width : x,
                          css_.height > 0 ? y * frame_.height / css_.height : y};
    return director().frameToDesign(framePoint);
}

bool WebPlatform::pollEvents() {
    const Size before = frame_;
    readCanvasSize();
    if (renderer_) {
        if (before.width != frame_.width || before.height != frame_.height) {
            renderer_->setWindowSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
            renderer_->setFrameSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
        }
        if (Engine::instance()) renderer_->setDesignSize(director().getWinSize());
    }
    if (!Engine::instance()) return true;
    for (const InputEvent& e : input_.takeFrame()) {
        if (inputFilter && inputFilter(e)) continue;
        if (onDelivered) onDelivered(e);
        eventDispatcher().queue(e);
    }
    return true;
}

void WebPlatform::present() {
    if (!renderer_) return;
    // A frame that drew nothing new makes no GL call: the page keeps showing the last one. One
    // that did is in the canvas already (drawn straight into it); the browser shows it once this
    // animation frame returns, and clears the drawing buffer.
    const int w = static_cast<int>(frame_.width), h = static_cast<int>(frame_.height);
    if (!renderer_->frameChanged() && w == presentedW_ && h == presentedH_) return;
    renderer_->present(w, h);
    presentedW_ = w, presentedH_ = h;
}

void WebPlatform::pageBack() {
    input_.backPressed();
}

void WebPlatform::pageOnline(bool online) {
    if (onOnline) onOnline(online);
}

void WebPlatform::pageVisible(bool visible) {
    if (visible == !hidden_) return;
    hidden_ = !visible;
    // The shared handlers pause the sound and tell the game, which stops and restarts its loop.
    if (hidden_ && onBackground) onBackground();
    if (!hidden_ && onForeground) onForeground();
}

}  // namespace eng

// --- what the page calls ------------------------------------------------------------------

extern "C" {

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; finger: the page's touch identifier (-1: the
// mouse); x, y: CSS pixels from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE void rl_web_touch(int phase, int finger, float x, float y) {
    eng::WebPlatform* p = eng::webPlatform();
    if (!p || !eng::Engine::instance()) return;
    const eng::Vec2 design = p->cssToDesign(x, y);
    switch (phase) {
        case 0:
            p->input().touchBegan(finger, design);
            break;
        case 1:
            p->input().touchMoved(finger, design);
            break;
        case 2:
            p->input().touchEnded(finger, design);
            break;
        default:
            p->input().touchCancelled(finger);
            break;
    }
}

// A key the game knows (code 6: back), pressed (1) or released (0).
EMSCRIPTEN_KEEPALIVE void rl_web_key(int pressed, int code) {
    eng::WebPlatform* p = eng::webPlatform();
    if (!p) return;
    const auto key = static_cast<eng::KeyCode>(code);
    if (pressed)
        p->input().keyPressed(key);
    else
        p->input().keyReleased(key);
}

// The browser's back button (the page keeps a history entry so back stays on the page).
EMSCRIPTEN_KEEPALIVE void rl_web_back() {
    if (eng::WebPlatform* p = eng::webPlatform()) p->pageBack();
}

EMSCRIPTEN_KEEPALIVE void rl_web_online(int online) {
    if (eng::WebPlatform* p = eng::webPlatform()) p->pageOnline(online != 0);
}

EMSCRIPTEN_KEEPALIVE void rl_web_visible(int visible) {
    if (eng::WebPlatform* p = eng::webPlatform()) p->pageVisible(visible != 0);
}

}  // extern "C"
