// The engine's services: set up from the configuration, torn down scene first.
#include "engine/runtime/Engine.h"

#include <vector>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
// Live engines, newest last: the newest is the current one. While an engine is torn down it is
// the current one, so its scenes reach their own services on the way out.
std::vector<Engine*> g_live;
Engine* g_tearingDown = nullptr;
}  // namespace

Engine* Engine::instance() {
    if (g_tearingDown) return g_tearingDown;
    return g_live.empty() ? nullptr : g_live.back();
}

Engine::Engine(const EngineConfig& config) : audio(config.audio) {
    if (!g_live.empty()) log("Engine: a second engine becomes the current one while the first lives");
    g_live.push_back(this);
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
    Engine* const outer = g_tearingDown;
    g_tearingDown = this;
    // Scenes first (their nodes still reach the services), then whatever the services hold.
    director.reset();
    actions.clear();
    scheduler.clear();
    events.clear();
    textures.clear();
    textures.setRenderer(nullptr);
    store.close();
    audio.setClock(nullptr);
    g_tearingDown = outer;
    std::erase(g_live, this);
}

}  // namespace eng
