// The desktop platform on SDL2: a portrait window with a GLES 2 context (or, with no display,
// a hidden surface on SDL's offscreen driver), mouse and finger input as touches in design
// coordinates, the back key, minimise/restore as background/foreground, SDL2_mixer sound. The
// GLES 2 renderer is wired in by the caller (setRenderer), so other backends share it as is.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class GlRenderer;
class SdlAudioPlayer;

struct SdlOptions {
    Size frame{540.f, 960.f};  // the frame size the game sees, in pixels
    bool offscreen = false;    // no window: SDL's offscreen video driver (headless screenshots)
    bool vsync = true;
    bool sound = true;  // open a sound device (SDL2_mixer)
    std::string title;  // the window title (the application's name)
    SurfaceAttributes surface;
    // Largest window, in screen pixels, before the frame is scaled down (0: the display's
    // usable area).
    Size maxWindow{0.f, 0.f};
};

class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Creates the window (or offscreen surface), its GL context, current on return, and
    // (optionally) sound. False, with a log line, when the display or the GL context cannot be
    // had. Drawing needs a renderer, which the caller makes and wires in with setRenderer.
    bool open(const SdlOptions& options);
    // Draws and presents through `renderer` (not owned): made by the caller once open() has
    // made the GL context current, kept until the engine drawing with it is gone, and destroyed
    // before this platform. Null takes it away.
    void setRenderer(GlRenderer* renderer);

    Size frameSize() const override { return frame_; }
    bool pollEvents() override;
    float frameTime() override { return 1.f / 60.f; }
    Renderer* renderer() override;
    AudioPlayer* audio() override;
    GlRenderer* glRenderer() const { return renderer_; }
    // How many frames present() has shown (swapped) so far: frames that drew nothing new are not.
    uint64_t framesShown() const { return framesShown_; }
    SdlAudioPlayer* soundPlayer() const { return sound_.get(); }

    // Shows the last rendered frame in the window (swap; waits for vsync when on).
    void present();
    // A window smaller than the frame is drawn at its own size, except for frames that are
    // captured: those are drawn at the full frame size, into the frame texture (then copied to
    // the window), so that they are the pictures an offscreen run takes.
    void setFullSizeNextFrame(bool full) { fullSizeNext_ = full; }
    bool isOffscreen() const { return options_.offscreen; }
    bool isMinimised() const { return minimised_; }
    // Blocks until an event arrives (or `ms` pass): used while minimised.
    void waitForEvent(int ms);
    // Window size in screen units (the frame scaled to fit the display).
    Size windowSize() const;
    // A point in window units (origin top-left) to design coordinates, through the window
    // scale and the director's exact-fit mapping.
    Vec2 windowToDesign(Vec2 windowPoint) const;
    // Handles one SDL event (pollEvents uses it; tests feed synthetic events).
    bool handleEvent(const SDL_Event& e);
    // Sees each input event before the game: returning true keeps it from the game (a
    // full-screen ad placeholder takes the touches while it is up).
    std::function<bool(const InputEvent&)> inputFilter;

private:
    void queueTouch(int kind, int id, Vec2 windowPoint);
    void queue(const InputEvent& e);
    void setBackground(bool background);

    SdlOptions options_;
    Size frame_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlRenderer* renderer_ = nullptr;
    std::unique_ptr<SdlAudioPlayer> sound_;
    bool mouseDown_ = false;
    bool fullSizeNext_ = false;
    bool minimised_ = false;
    bool sdlVideo_ = false;
    std::map<long long, int> fingers_;  // SDL finger id → our touch id
    int nextFinger_ = 1;                // touch 0 is the mouse
    uint64_t lastPresent_ = 0;
    // The window's picture may be gone (first frame, uncovered, resized): present even a frame
    // the renderer did not draw again.
    bool mustPresent_ = true;
    uint64_t framesShown_ = 0;
    int presentedW_ = 0, presentedH_ = 0;
};

}  // namespace eng
