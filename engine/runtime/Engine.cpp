// The engine's services: set up from the configuration, torn down scene first.
#include "engine/runtime/Engine.h"

#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Live engines, newest last: the newest is the current one. While an engine is torn down it is
// the current one, so its scenes reach their own services on the way out.
std::vector<Engine*> gLive;
Engine* gTearingDown = nullptr;
}  // namespace

Engine* Engine::instance() {
    if (gTearingDown) return gTearingDown;
    return gLive.empty() ? nullptr : gLive.back();
}

SceneServices* SceneServices::current() {
    Engine* e = Engine::instance();
    return e ? &e->sceneServices_ : nullptr;
}

Director& director() {
    return Engine::instance()->director;
}
Scheduler& scheduler() {
    return Engine::instance()->scheduler;
}
ActionManager& actionManager() {
    return Engine::instance()->actions;
}
EventDispatcher& eventDispatcher() {
    return Engine::instance()->events;
}
Files& files() {
    return Engine::instance()->files;
}
TextureCache& textures() {
    return Engine::instance()->textures;
}
Random& random() {
    return Engine::instance()->random;
}
KeyValueStore& store() {
    return Engine::instance()->store;
}
AudioPlayer& audio() {
    return Engine::instance()->audio;
}
RecordingAudioPlayer& audioLog() {
    return Engine::instance()->audio;
}

Engine::Engine(const EngineConfig& config) : audio(config.audio) {
    if (!gLive.empty()) log("Engine: a second engine becomes the current one while the first lives");
    gLive.push_back(this);
    files.setSearchPaths(config.assetPaths);
    if (config.storePath.empty())
        store.openInMemory();
    else
        store.open(config.storePath);
    random.seed(config.seed);
    renderer = config.renderer;
    if (!renderer) {
        nullRenderer_ = std::make_unique<Renderer>();
        renderer = nullRenderer_.get();
    }
    textures.setRenderer(renderer);
    audio.setClock(director.totalTimeSource());
    actions.setFrameClock(director.frameCountSource());
    scheduler.setFrameClock(director.frameCountSource());
}

Engine::~Engine() {
    Engine* const outer = gTearingDown;
    gTearingDown = this;
    // Scenes first (their nodes still reach the services), then whatever the services hold.
    director.reset();
    actions.clear();
    scheduler.clear();
    events.clear();
    textures.clear();
    textures.setRenderer(nullptr);
    store.close();
    audio.setClock(nullptr);
    gTearingDown = outer;
    std::erase(gLive, this);
}

}  // namespace eng
