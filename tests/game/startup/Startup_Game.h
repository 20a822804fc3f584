// A small fixture for the start-up tests: the real game on the headless engine with its store in
// a file of a temporary folder, so a test can stop the game and start it again on the same
// saved progress, or hand the folder to a child process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/java/HostJavaOptions.h"
#include "engine/runtime/Engine.h"

namespace startup_test {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with the object.
class Temp_Folder {
public:
    Temp_Folder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("rougeline_startup_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Temp_Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Temp_Folder(const Temp_Folder&) = delete;
    Temp_Folder& operator=(const Temp_Folder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class Startup_Game {
public:
    explicit Startup_Game(fs::path storeFile) : storeFile_(std::move(storeFile)) {}
    ~Startup_Game() { stop(); }

    // Starts the game (an engine with a fresh clock on the saved progress in the store file).
    void start(eng::Size frame = {640.f, 1136.f}) {
        stop();
        eng::installHostJavaGate(eng::HostJavaOptions{});
        eng::EngineConfig config;
        config.storePath = storeFile_.string();
        config.assetPaths = {ROUGELINE_ASSET_DIR};
        config.seed = 1234u;
        engine_ = std::make_unique<eng::Engine>(config);
        engine_->director.setFrameSize(frame);
        engine_->director.onSceneChanged = [this](eng::Scene* s) {
            sceneChanges.push_back({s ? s->getName() : "", engine_->director.getTotalTime()});
        };
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    // Ends the run as the process would at exit.
    void stop() {
        if (!engine_) return;
        engine_->director.onSceneChanged = nullptr;
        engine_->director.reset();
        engine_.reset();
        app_.reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->director.mainLoop(1.f / 60.f);
    }
    // Runs whole frames until `seconds` more game time has passed.
    void advance(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    double now() const { return engine_->director.getTotalTime(); }

    void tap(eng::Vec2 p) {
        eng::InputEvent down{};
        down.kind = eng::InputEvent::Kind::TouchBegan;
        down.touchId = ++touchId_;
        down.location = p;
        engine_->events.queue(down);
        frames(1);
        eng::InputEvent up = down;
        up.kind = eng::InputEvent::Kind::TouchEnded;
        engine_->events.queue(up);
        frames(1);
    }

    eng::Engine& engine() { return *engine_; }
    AppDelegate& app() { return *app_; }
    eng::KeyValueStore& store() { return engine_->store; }
    eng::Scene* running() const { return engine_->director.getRunningScene(); }

    // The first node of type T under the running scene, depth first.
    template <class T>
    T* find() const {
        return findIn<T>(running());
    }

    struct Scene_Change {
        std::string name;
        double at;
    };
    std::vector<Scene_Change> sceneChanges;

private:
    template <class T>
    static T* findIn(eng::Node* node) {
        if (!node) return nullptr;
        if (auto* t = dynamic_cast<T*>(node)) return t;
        for (const auto& child : node->getChildren()) {
            if (auto* t = findIn<T>(child.get())) return t;
        }
        return nullptr;
    }

    fs::path storeFile_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<AppDelegate> app_;
    int touchId_ = 0;
};

}  // namespace startup_test
