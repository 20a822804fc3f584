// The running engine as the scene graph reaches it: the services nodes call (their actions,
// timers and input listeners, pictures, text, asset files, the shared random engine) and what
// they read of the director. The scene graph sits below the runtime, so it names only this;
// the runtime's Engine fills it in (engine/runtime/Engine.cpp). A file that calls a service
// includes this and that service's header.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Files;
class Random;
class Scene;
class Scheduler;
class TextRaster;
class TextureCache;

// What the scene graph reads of the director (the runtime's Director implements it).
class DirectorView {
public:
    // The design size: the window in design units.
    virtual Size getWinSize() const = 0;
    // Seconds of game time.
    virtual double getTotalTime() const = 0;
    // Scenes drawn this frame, bottom first.
    virtual std::vector<Scene*> scenesInDrawOrder() const = 0;

protected:
    ~DirectorView() = default;
};

struct SceneServices {
    // The running engine's, or null while none runs (nodes made or torn down then skip what
    // needs one).
    static SceneServices* current();

    const DirectorView& director;
    ActionManager& actions;
    Scheduler& scheduler;
    EventDispatcher& events;
    TextureCache& textures;
    TextRaster& text;
    Files& files;
    Random& random;
};

}  // namespace eng
