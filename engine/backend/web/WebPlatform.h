// The browser platform: the page's canvas with a WebGL 1 context for the GLES 2 renderer (which
// the caller makes once the context is current, and wires in with setRenderer),
// touches and the mouse as the game's touch (WebInputQueue), Escape/Backspace and the browser's
// back as the back key, the page's visibility as background/foreground, WebAudio sound, and the
// page's online state for the simulated Java side. Built with Emscripten only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/web/WebInputQueue.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Platform.h"

namespace eng {

class GlRenderer;
class WebAudioPlayer;

struct WebOptions {
    std::string canvas = "#canvas";  // CSS selector of the canvas the page sized
    SurfaceAttributes surface;
};

class WebPlatform : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Creates the WebGL context (left current) and the sound. False, with a log line, when WebGL
    // cannot be had.
    bool open(const WebOptions& options);
    // The renderer that draws into the context (not owned; it must go before the platform).
    void setRenderer(GlRenderer* renderer);

    // The canvas's size in device pixels (the page keeps it at its CSS size × devicePixelRatio).
    Size frameSize() const override { return frame_; }
    bool pollEvents() override;
    float frameTime() override { return 1.f / 60.f; }
    Renderer* renderer() override;
    AudioPlayer* audio() override;
    GlRenderer* glRenderer() const { return renderer_; }

    // Draws the last frame onto the canvas.
    void present();
    bool isHidden() const { return hidden_; }
    WebInputQueue& input() { return input_; }
    // Sees each input event before the game: true keeps it from the game (a full-screen ad
    // placeholder takes the touches while it is up).
    std::function<bool(const InputEvent&)> inputFilter;
    // Told of each event the game receives, with the game time of its frame (the page's log).
    std::function<void(const InputEvent&)> onDelivered;
    // The page went online or offline.
    std::function<void(bool)> onOnline;

    // Page-side entry points (from the exported C functions).
    void pageBack();
    void pageOnline(bool online);
    void pageVisible(bool visible);

    // A CSS pixel point on the canvas (origin top-left) to design coordinates.
    Vec2 cssToDesign(float x, float y) const;

private:
    void readCanvasSize();

    WebOptions options_;
    Size frame_{640.f, 1136.f};
    Size css_{640.f, 1136.f};
    int context_ = 0;
    GlRenderer* renderer_ = nullptr;
    std::unique_ptr<WebAudioPlayer> sound_;
    WebInputQueue input_;
    bool hidden_ = false;
    bool mouseDown_ = false;
    int presentedW_ = 0, presentedH_ = 0;  // the canvas's last picture (0: none yet)
};

// The one platform of the page (null before open()).
WebPlatform* webPlatform();

}  // namespace eng
