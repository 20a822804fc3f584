// The engine's services: set up from the configuration, torn down scene first.
#include "engine/runtime/Engine.h"

#include "engine/runtime/Log.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::instance() {
    return g_engine;
}

Engine::Engine(const EngineConfig& config) : audio(config.audio) {
    if (g_engine) log("Engine: a second engine replaces the first as the current one");
    g_engine = this;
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
}

Engine::~Engine() {
    // Scenes first (their nodes still reach the services), then whatever the services hold.
    director.reset();
    actions.clear();
    scheduler.clear();
    events.clear();
    textures.clear();
    textures.setRenderer(nullptr);
    store.close();
    audio.setClock(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

}  // namespace eng
