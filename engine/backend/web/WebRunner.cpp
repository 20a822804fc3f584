// The browser's frame loop (see the header).
#include "engine/backend/web/WebRunner.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace eng {
namespace {

WebRunner* gRunner = nullptr;

void onAnimationFrame(void* runner) {
    static_cast<WebRunner*>(runner)->animationFrame(emscripten_get_now());
}

}  // namespace

WebRunner* WebRunner::current() {
    return gRunner;
}

namespace {

RunHooks loopHooks(const WebRunHooks& hooks) {
    RunHooks h;
    h.afterLaunch = hooks.afterLaunch;
    h.afterStep = hooks.afterStep;
    return h;
}

}  // namespace

WebRunner::WebRunner(Application& app, WebPlatform& platform, Engine& engine, WebRunHooks hooks)
    : platform_(platform),
      engine_(engine),
      hooks_(std::move(hooks)),
      runner_(app, platform, engine, loopHooks(hooks_)) {
    gRunner = this;
}

WebRunner::~WebRunner() {
    if (running_) emscripten_cancel_main_loop();
    if (gRunner == this) gRunner = nullptr;
}

bool WebRunner::start() {
    if (!runner_.launch()) return false;
    // No catching up on the time spent hidden.
    platform_.onForeground = [this, resume = platform_.onForeground] {
        resume();
        lastMs_ = -1.0;
    };
    running_ = true;
    // 0 fps: the browser's animation frames.
    emscripten_set_main_loop_arg(onAnimationFrame, this, 0, false);
    return true;
}

bool WebRunner::isHeld() const {
    return holdAt_ >= 0.0 && engine_.director.getTotalTime() + 1e-6 >= holdAt_;
}

bool WebRunner::isWaiting() const {
    return waitAt_ >= 0.0 && engine_.director.getTotalTime() + 1e-6 >= waitAt_;
}

void WebRunner::stop() {
    if (!running_) return;
    running_ = false;
    emscripten_cancel_main_loop();
}

double WebRunner::gameTime() const {
    return engine_.director.getTotalTime();
}

void WebRunner::animationFrame(double nowMs) {
    if (!running_) return;
    // Covered (a hidden tab, a card over the page): the game waits, as in the background.
    if (platform_.isHidden()) {
        lastMs_ = -1.0;
        owed_ = 0.0;
        return;
    }
    const double elapsed = lastMs_ < 0.0 ? kStep : (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    // A long stall (a hidden tab, a debugger) is not made up for.
    owed_ = std::min(owed_ + std::max(0.0, elapsed), kStep * kMaxStepsPerFrame);
    int steps = 0;
    // A little slack so a 60 Hz display, whose frames come a hair early or late, steps once each.
    while (owed_ >= kStep * 0.75 && steps < kMaxStepsPerFrame && !isHeld() && !isWaiting()) {
        // The one loop's step: the director's frame, the Java side's clock, then afterStep.
        if (!runner_.step() || engine_.director.isEnded()) {
            running_ = false;
            emscripten_cancel_main_loop();
            if (hooks_.ended) hooks_.ended();
            return;
        }
        owed_ -= kStep;
        ++steps;
    }
    if (isHeld() || isWaiting()) owed_ = 0.0;
    if (steps == 0) return;
    runner_.show();
    if (hooks_.overlay) hooks_.overlay();
    platform_.present();
    if (!shown_) {
        shown_ = true;
        if (hooks_.firstFrame) hooks_.firstFrame();
    }
}

}  // namespace eng

extern "C" {

// The page holds the game at a moment of game time (to take its picture), and lets it go on.
EMSCRIPTEN_KEEPALIVE void rl_web_hold_at(double gameTime) {
    if (eng::WebRunner* r = eng::WebRunner::current()) r->holdAt(gameTime);
}

EMSCRIPTEN_KEEPALIVE void rl_web_resume() {
    if (eng::WebRunner* r = eng::WebRunner::current()) r->resume();
}

EMSCRIPTEN_KEEPALIVE int rl_web_is_held() {
    eng::WebRunner* r = eng::WebRunner::current();
    return r && r->isHeld() ? 1 : 0;
}

// The page waits for a download at a moment of game time (0 or more), or ends the wait (< 0).
EMSCRIPTEN_KEEPALIVE void rl_web_wait_at(double gameTime) {
    eng::WebRunner* r = eng::WebRunner::current();
    if (!r) return;
    if (gameTime >= 0.0)
        r->waitAt(gameTime);
    else
        r->endWait();
}

EMSCRIPTEN_KEEPALIVE int rl_web_is_waiting() {
    eng::WebRunner* r = eng::WebRunner::current();
    return r && r->isWaiting() ? 1 : 0;
}

// Another tab has the game now: this one stops for good.
EMSCRIPTEN_KEEPALIVE void rl_web_stop() {
    if (eng::WebRunner* r = eng::WebRunner::current()) r->stop();
}

EMSCRIPTEN_KEEPALIVE double rl_web_game_time() {
    eng::WebRunner* r = eng::WebRunner::current();
    return r ? r->gameTime() : 0.0;
}

}  // extern "C"
