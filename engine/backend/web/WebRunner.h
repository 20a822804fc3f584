// The frame loop in the browser. A page cannot block in a loop of its own, so the one loop
// (engine/runtime/Runner.h: launch, step, show) runs from the page's animation frames instead: fixed 1/60 s
// game steps, as many as the real time since the last animation frame calls for (at most four, so a stalled
// tab does not race to catch up), then one drawing of the last step. The same seed and input thus give the
// same game as a headless run, whatever the display's refresh rate. The page can hold the game at a moment of
// game time (to take a picture of it) and let it go on.
#pragma once

#include <functional>
#include <memory>

#include "engine/backend/web/WebPlatform.h"
#include "engine/runtime/Runner.h"

namespace eng {

class Application;
class Engine;

struct WebRunHooks {
    // Once, after launch and before the first step.
    std::function<void()> afterLaunch;
    // After each game step, with the game time reached.
    std::function<void(double)> afterStep;
    // After the frame is drawn and before it is shown: drawing over it (ad placeholders).
    std::function<void()> overlay;
    // The first frame is on the canvas.
    std::function<void()> firstFrame;
    // The game ended (the loop has stopped).
    std::function<void()> ended;
};

class WebRunner {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;

    WebRunner(Application& app, WebPlatform& platform, Engine& engine, WebRunHooks hooks);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Launches the application and starts the animation-frame loop. False when it fails to launch.
    bool start();
    // One animation frame at `nowMs` (the page's clock).
    void animationFrame(double nowMs);

    // Stops stepping once game time reaches `gameTime` (that step is drawn and shown).
    void holdAt(double gameTime) { holdAt_ = gameTime; }
    void resume() { holdAt_ = -1.0; }
    bool isHeld() const;
    double gameTime() const;
    // The page's own hold, apart from the one above (which its tests use): the game waits at
    // `gameTime` until the pictures of the scene it is about to build have downloaded.
    void waitAt(double gameTime) { waitAt_ = gameTime; }
    void endWait() { waitAt_ = -1.0; }
    bool isWaiting() const;
    // Stops the loop for good (another tab took the game over); the last frame stays.
    void stop();

    static WebRunner* current();

private:
    WebPlatform& platform_;
    Engine& engine_;
    WebRunHooks hooks_;
    Runner runner_;
    double lastMs_ = -1.0;
    double owed_ = 0.0;  // game seconds the real clock is ahead of the game
    double holdAt_ = -1.0;
    double waitAt_ = -1.0;
    bool shown_ = false;
    bool running_ = false;
};

}  // namespace eng
