// SDL2 platform: window, GL context, input and background/foreground (see SdlPlatform.h).
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/LeakReports.h"
#include "engine/backend/sdl/SdlAudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"

namespace eng {
namespace {

// Scancodes name key positions, so the keyboard layout does not matter. Backspace and Escape both
// stand in for a phone's Back key; handleEvent drops whatever maps to None.
KeyCode keyFor(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        case SDL_SCANCODE_MENU:
            return KeyCode::Menu;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Enter;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_P:
            return KeyCode::P;
        default:
            return KeyCode::None;
    }
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    // The player goes first, while SDL is still up, and the context goes before the window it was
    // made for. Each step has its own test, so this also cleans up after an open() that stopped
    // half-way.
    sound_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The order matters: the driver hint precedes SDL's video start, the GL attributes precede the
// window, and the window precedes the context. On failure, whatever was already made stays in the
// members for the destructor to release. Only sound may fail without failing the whole call.
bool SdlPlatform::open(const SdlOptions& options) {
    options_ = options;
    frame_ = options.frame;
    const int fw = static_cast<int>(frame_.width), fh = static_cast<int>(frame_.height);
    // The sizes were cut to whole pixels above, so a width of 0.5 counts as 0 and is refused too.
    if (fw <= 0 || fh <= 0) {
        log("desktop: frame size %d x %d is not usable", fw, fh);
        return false;
    }
    // Offscreen needs no display at all; otherwise let SDL (and $SDL_VIDEODRIVER) choose.
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("desktop: no display (%s)", SDL_GetError());
        return false;
    }
    sdlVideo_ = true;

    const SurfaceAttributes& s = options.surface;
    // SDL reads these attributes when it creates the window and context, so setting them later
    // would have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, s.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, s.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, s.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, s.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, s.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, s.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, s.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, s.multisamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // A tall phone frame is shown scaled down to fit the screen, keeping its proportions; the
    // game still sees the full frame size.
    int ww = fw, wh = fh;
    if (!options.offscreen) {
        float maxW = options.maxWindow.width, maxH = options.maxWindow.height;
        SDL_Rect usable;
        // The display is asked when either limit is unset, and its answer replaces both. If that
        // fails as well, the window keeps the full frame size.
        if ((maxW <= 0 || maxH <= 0) && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            maxW = static_cast<float>(usable.w);
            maxH = static_cast<float>(usable.h - 48);  // room for the title bar
        }
        if (maxW > 0 && maxH > 0) {
            // The 1 in the list keeps a small frame from being enlarged. A 640 x 1136 frame with
            // 1032 points of height and ample width gets k = 0.908, a window of 581 x 1032.
            const float k = std::min({1.f, maxW / frame_.width, maxH / frame_.height});
            ww = std::max(1, static_cast<int>(std::lround(frame_.width * k)));
            wh = std::max(1, static_cast<int>(std::lround(frame_.height * k)));
        }
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                               flags);
    if (!window_) {
        log("desktop: cannot open a window (%s)", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log("desktop: no OpenGL ES 2 context (%s)", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);

    if (options.sound) {
        sound_ = std::make_unique<SdlAudioPlayer>();
        // Without a sound device the player is dropped, so audio() returns null and the game runs
        // on without it.
        if (!sound_->open()) sound_.reset();
    }
    // The audio player makes this call itself when it opens; this one covers the GL libraries in
    // runs where sound is off or has no device.
    keepLibrariesForLeakReports();
    return true;
}

// Call after open(), which fills in the frame size and options passed on here. The renderer is not
// owned: the destructor leaves it alone, and null detaches it.
void SdlPlatform::setRenderer(GlRenderer* renderer) {
    renderer_ = renderer;
    if (!renderer_) return;
    renderer_->setFrameSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
    renderer_->setFinishFrames(options_.offscreen);
}

Renderer* SdlPlatform::renderer() {
    return renderer_;
}
AudioPlayer* SdlPlatform::audio() {
    return sound_.get();
}

Size SdlPlatform::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Goes from window points to frame points, then lets the director map those to design coordinates.
// In a 581 x 1032 window showing a 640 x 1136 frame, (290.5, 516) becomes frame point (320, 568).
// A window size of zero leaves the point unscaled instead of dividing by it.
Vec2 SdlPlatform::windowToDesign(Vec2 p) const {
    const Size ws = windowSize();
    const Vec2 framePoint{ws.width > 0 ? p.x * frame_.width / ws.width : p.x,
                          ws.height > 0 ? p.y * frame_.height / ws.height : p.y};
    return director().frameToDesign(framePoint);
}

void SdlPlatform::queueTouch(int kind, int id, Vec2 windowPoint) {
    // The conversion below needs the director, so touches that come before the engine exists are
    // dropped.
    if (!Engine::instance()) return;
    InputEvent e;
    e.kind = static_cast<InputEvent::Kind>(kind);
    e.touchId = id;
    e.location = windowToDesign(windowPoint);
    queue(e);
}

void SdlPlatform::queue(const InputEvent& e) {
    // A filter that returns true has consumed the event, and the dispatcher never sees it.
    if (inputFilter && inputFilter(e)) return;
    eventDispatcher().queue(e);
}

void SdlPlatform::setBackground(bool background) {
    // SDL can report one change through several events, such as minimised and then hidden.
    // Comparing with the stored state runs each hook once per change, and storing the new state
    // before the hook makes a repeated call from inside it harmless.
    if (background == minimised_) return;
    minimised_ = background;
    // The shared loop's handlers pause the sound and call the game's, which stop and restart
    // the frame loop.
    if (background && onBackground) onBackground();
    if (!background && onForeground) onForeground();
}

// Returns false only for a request to quit or close the window. Other events, including those
// ignored, return true.
bool SdlPlatform::handleEvent(const SDL_Event& e) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The window's picture may be gone or the wrong size, so the next present()
                    // must draw even if the game's frame has not changed.
                    mustPresent_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    mustPresent_ = true;
                    setBackground(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The button may be released over another window and never reported here, so
                    // the touch is ended as cancelled. The location is a placeholder, not where
                    // the pointer was.
                    if (mouseDown_) queueTouch(static_cast<int>(K::TouchCancelled), 0, {0, 0});
                    mouseDown_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Fingers arrive as their own events; skip the mouse copies SDL makes of them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                break;
            // The mouse plays the part of a single touch with id 0. This flag pairs each begin
            // with one end or cancel, and moves without the button held are ignored.
            mouseDown_ = true;
            queueTouch(static_cast<int>(K::TouchBegan), 0,
                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            queueTouch(static_cast<int>(K::TouchMoved), 0,
                       {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            queueTouch(static_cast<int>(K::TouchEnded), 0,
                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Size ws = windowSize();
            // SDL gives finger positions as fractions of the window, so 0.5 across a 581-point
            // window becomes 290.5, the same units as the mouse.
            const Vec2 p{e.tfinger.x * ws.width, e.tfinger.y * ws.height};
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A finger already tracked cannot begin twice; likewise, a move or release of an
                // unknown finger is dropped below.
                if (it != fingers_.end()) break;
                const int id = nextFinger_++;
                // Wraps to 1, not 0, to stay clear of the mouse's touch id.
                if (nextFinger_ > 1000000) nextFinger_ = 1;
                fingers_[e.tfinger.fingerId] = id;
                queueTouch(static_cast<int>(K::TouchBegan), id, p);
            } else if (it != fingers_.end()) {
                queueTouch(static_cast<int>(e.type == SDL_FINGERUP ? K::TouchEnded : K::TouchMoved),
                           it->second, p);
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key gives one press and one release.
            if (e.key.repeat) break;
            const KeyCode k = keyFor(e.key.keysym.scancode);
            if (k == KeyCode::None || !Engine::instance()) break;
            InputEvent ev;
            ev.kind = e.type == SDL_KEYDOWN ? K::KeyPressed : K::KeyReleased;
            ev.key = k;
            queue(ev);
            break;
        }
        default:
            break;
    }
    return true;
}

bool SdlPlatform::pollEvents() {
    bool open = true;
    SDL_Event e;
    // The queue is emptied even after a close request, so events behind it are still handled; the
    // request is remembered in `open`.
    while (SDL_PollEvent(&e))
        if (!handleEvent(e)) open = false;
    if (renderer_ && Engine::instance()) renderer_->setDesignSize(director().getWinSize());
    if (renderer_ && window_ && !options_.offscreen) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // Both sides must be smaller. A 581 x 1032 drawable makes the renderer draw at that size,
        // while 640 x 1032 keeps the full 640 x 1136 frame because the widths are equal.
        const bool smaller = dw < frame_.width && dh < frame_.height;
        // A frame of the drawable's size is drawn straight into it; any other gets the copy. So
        // does a captured frame, drawn into the frame texture as offscreen runs draw theirs: a
        // window's buffer may be rasterised a little otherwise (Mesa's software rasteriser
        // differs by a level or two in a few hundred pixels of a frame).
        if (fullSizeNext_)
            renderer_->setWindowSize(0, 0);
        else
            renderer_->setWindowSize(dw, dh);
        if (smaller && !fullSizeNext_)
            renderer_->setFrameSize(dw, dh);
        else
            renderer_->setFrameSize(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
    }
    return open;
}

void SdlPlatform::waitForEvent(int ms) {
    // With a null event SDL leaves what arrived in the queue, so the next pollEvents() still
    // handles it.
    SDL_WaitEventTimeout(nullptr, ms);
}

void SdlPlatform::present() {
    if (!window_ || !renderer_) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A frame that drew nothing new leaves the window's picture as it is: no copy, no swap.
    const bool skip = !mustPresent_ && !renderer_->frameChanged() && dw == presentedW_ && dh == presentedH_;
    if (!skip) {
        renderer_->present(dw, dh);
        SDL_GL_SwapWindow(window_);
        ++framesShown_;
        // Cleared only after a real swap, so a request to redraw holds until a picture has been
        // shown.
        mustPresent_ = false;
        presentedW_ = dw, presentedH_ = dh;
    }
    // With vsync off, a drawn frame returns at once, but a skipped one still goes on to the wait;
    // otherwise an unchanged picture would let the loop spin at full speed.
    if (options_.offscreen || (!options_.vsync && !skip)) return;
    // Where the swap does not wait for the display (e.g. a virtual X server), keep 60 fps.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ && now < lastPresent_ + period) {
        // The wait is cut to whole milliseconds: with 5.7 ms left it asks for 5, so it can wake
        // slightly before the frame is due.
        SDL_Delay(static_cast<Uint32>((lastPresent_ + period - now) * 1000 / freq));
        now = SDL_GetPerformanceCounter();
    }
    // An early wake is booked at the time the frame was due, so the cut fractions do not add up to
    // a faster rate; a late one is booked at the actual time. With 16.7 ms frames and the last at
    // 100, waking at 116 stores 116.7 and waking at 120 stores 120.
    lastPresent_ = (lastPresent_ && now < lastPresent_ + 3 * period)
                       ? std::max<Uint64>(now, lastPresent_ + period)
                       : now;
}

}  // namespace eng
