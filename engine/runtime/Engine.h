// The engine's services in one place. One Engine exists while the application (or a test)
// runs; the free accessors (Services.h) reach it. Tests create and destroy one per case.
#pragma once

#include <memory>
#include <string>

#include "engine/action/Action.h"
#include "engine/action/Scheduler.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/scene/SceneServices.h"
#include "engine/store/KeyValueStore.h"
#include "engine/text/TextRaster.h"

namespace eng {

struct EngineConfig {
    std::vector<std::string> assetPaths;
    std::string storePath;  // "" = in-memory store
    uint32_t seed = 5489u;
    Renderer* renderer = nullptr;  // null = draws nothing (headless)
    AudioPlayer* audio = nullptr;  // null = a recording player that plays nothing
};

class Engine {
public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance();

    Director director;
    Scheduler scheduler;
    ActionManager actions;
    EventDispatcher events;
    Files files;
    TextureCache textures{&files};
    Random random;
    KeyValueStore store;
    TextRaster text{&files};
    // Always a recorder; it forwards to the configured real player, if any.
    RecordingAudioPlayer audio;
    Renderer* renderer = nullptr;

private:
    friend SceneServices* SceneServices::current();
    std::unique_ptr<Renderer> nullRenderer_;
    // What the scene graph reaches of this engine.
    SceneServices sceneServices_{director, actions, scheduler, events, textures, text, files, random};
};

}  // namespace eng
