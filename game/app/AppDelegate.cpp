// Placeholder until start-up lands: runs the loading screen.
#include "app/AppDelegate.h"

#include "app/Globals.h"
#include "app/Roster.h"
#include "engine/runtime/Engine.h"
#include "scenes/Loading_Screen.h"

eng::SurfaceAttributes AppDelegate::surfaceAttributes() const { return {}; }

bool AppDelegate::applicationDidFinishLaunching() {
    Reset_Globals();
    Avtar_Name_Call();
    eng::director().setDesignResolutionSize(640, 1136);
    eng::director().runWithScene(Loading_Screen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::director().stopAnimation(); }
void AppDelegate::applicationWillEnterForeground() { eng::director().startAnimation(); }
