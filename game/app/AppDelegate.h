// Application start, background and foreground.
#pragma once

#include "engine/runtime/Application.h"

// Starts the game on its loading screen, and stops and restarts the director's animation around
// time in the background.
class AppDelegate : public eng::Application {
public:
    eng::SurfaceAttributes surfaceAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
