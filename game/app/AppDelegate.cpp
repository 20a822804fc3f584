// Application start, background and foreground.
#include "app/AppDelegate.h"

#include "app/Design.h"
#include "app/DisplayFit.h"
#include "app/FirstRun.h"
#include "app/Globals.h"
#include "app/Roster.h"
#include "app/SavedProgress.h"
#include "app/Scenes.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"

eng::SurfaceAttributes AppDelegate::surfaceAttributes() const {
    eng::SurfaceAttributes a;
    a.red = a.green = a.blue = a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.multisamples = 0;
    return a;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Several runs can share one process (tests): start each from the values of a fresh process.
    resetGlobals();

    auto& director = eng::director();
    if (!director.hasView()) director.setView(true);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);

    // The screen size must be read before the design resolution replaces it with 640 x 1136.
    Device_SIZE = director.getFrameSize();
    director.setDesignResolutionSize(kDesignSize.width, kDesignSize.height);
    computeDisplayFit(Device_SIZE.width, Device_SIZE.height);

    Avtar_Name_Call();

    auto& store = eng::store();
    if (!store.getBool(key::First_Time)) writeFirstRunDefaults(store);

    // The music starts on every launch, also when it is switched off (then at volume 0).
    auto& audio = eng::audio();
    audio.playBackgroundMusic("MainBgSound.mp3", true);
    audio.setBackgroundMusicVolume(store.getBool(key::MusicOn) ? kMenuMusicVolume : 0.f);
    audio.setEffectsVolume(store.getBool(key::SoundOn) ? 1.0f : 0.001f);

    director.setProjection2D();
    director.runWithScene(scenes::loadingScreen());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::director().startAnimation();
}
