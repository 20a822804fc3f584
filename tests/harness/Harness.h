// Test harness: runs the real engine headless, and optionally the whole game, on a virtual
// 1/60 s clock.
//
//   eng::test::Harness h;                 // engine with a temp store, fixed seed, 640x1136 frame
//   AppDelegate app;  h.launch(app);      // or h.runScene(myScene)
//   h.advance(1.5);                       // 90 frames
//   h.tap({320, 568});                    // began, a frame, ended, a frame (design coordinates)
//   auto* b = h.findByPicture("BT_PLAY.png");
//   EXPECT_EQ(h.runningSceneName(), "LevelScreen");
//   EXPECT_TRUE(h.store().getBool("Unlock_Seeded"));
//
// Fixtures: `class MyTest : public eng::test::HarnessTest {}` gives each test a fresh harness `h`;
// StageTest adds an empty running scene `scene` for node-level tests.
//
// Every query walks the running scene and the scenes beneath it (pushed or going out in a
// transition), depth first in draw order. Input goes through the engine's queue, so it is
// dispatched at the start of the next frame, exactly as a backend's would be.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Widget.h"

namespace eng::test {

struct HarnessOptions {
    Size frame{640, 1136};                     // window size in pixels
    uint32_t seed = 12345u;                    // shared random engine
    bool storeOnDisk = true;                   // a real SQLite file in the temp dir (else in memory)
    bool assetPack = true;                     // search ROUGELINE_ASSET_DIR after the extra paths
    std::vector<std::string> extraAssetPaths;  // searched first
    Renderer* renderer = nullptr;              // null: the do-nothing renderer
};

class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    Director& director() { return engine_->director; }
    HeadlessPlatform& platform() { return platform_; }
    const HarnessOptions& options() const { return options_; }
    // The fresh temp folder of this harness (deleted with it).
    const std::string& tempDir() const { return tempDir_; }
    // A folder inside it that is searched first for assets: tests write small pictures and
    // particle files there.
    const std::string& assetDir() const { return assetDir_; }
    // Writes a `width` x `height` PNG of one colour into assetDir(); returns its full path.
    std::string writePicture(const std::string& name, int width, int height, Color4B fill = Color4B::white());
    // Writes a text file (e.g. a particle property list) into assetDir().
    std::string writeFile(const std::string& name, const std::string& text);

    // Runs applicationDidFinishLaunching(); returns its result.
    bool launch(Application& app);
    // Makes `scene` the running scene now (first scene, or an immediate replace).
    void runScene(Ref<Scene> scene);

    // --- time ------------------------------------------------------------------------------
    void frames(int n);
    // Whole frames covering `seconds` (0.1 s = 6 frames).
    void advance(double seconds);
    double time() const { return engine_->director.getTotalTime(); }
    uint64_t frameCount() const { return engine_->director.getTotalFrames(); }

    // --- input (design coordinates) --------------------------------------------------------
    // Each call queues its event and runs one frame so the event is dispatched.
    void press(Vec2 p, int id = 0);
    void move(Vec2 p, int id = 0);
    void release(Vec2 p, int id = 0);
    void cancelTouch(int id = 0);
    // Began, a frame, ended, a frame.
    void tap(Vec2 p, int id = 0);
    void tap(float x, float y) { tap(Vec2(x, y)); }
    // Press at `from`, moves spread over `seconds` (one per frame, at least one), release at `to`.
    // A drag is released at speed, so a scroll strip glides on after it (a flick).
    void drag(Vec2 from, Vec2 to, double seconds = 0.25, int id = 0);
    // The same drag, but the finger rests at `to` for a few frames before release: no glide.
    void dragAndHold(Vec2 from, Vec2 to, double seconds = 0.25, int id = 0);
    void keyPress(KeyCode k);
    void keyRelease(KeyCode k);
    // Press then release, a frame each.
    void key(KeyCode k);
    // Queues an event without running a frame.
    void queue(const InputEvent& e) { engine_->events.queue(e); }

    // --- scene queries -----------------------------------------------------------------------
    Scene* runningScene() const { return engine_->director.getRunningScene(); }
    std::string runningSceneName() const;
    // Names of the scenes that became the running scene, in order.
    const std::vector<std::string>& sceneHistory() const { return sceneHistory_; }
    std::vector<Node*> allNodes() const;
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        for (Node* n : allNodes())
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    template <class T>
    T* find() const {
        for (Node* n : allNodes())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    // Nodes showing (or made from) a picture file: sprites, buttons (any of their pictures),
    // menu items, progress bars; particle emitters by their particle file.
    std::vector<Node*> findAllByPicture(const std::string& file) const;
    Node* findByPicture(const std::string& file) const;
    std::vector<Node*> findAllByName(const std::string& name) const;
    Node* findByName(const std::string& name) const;
    std::vector<Node*> findAllByTag(int tag) const;
    Node* findByTag(int tag) const;
    // A node's position in world (design) coordinates: its anchor point.
    static Vec2 worldPosition(const Node* n);
    // Where to tap to hit `n`: the centre of its content box, in world coordinates.
    static Vec2 worldCentre(const Node* n);
    // Visible with all its ancestors.
    static bool isShown(const Node* n);

    // --- services ------------------------------------------------------------------------------
    KeyValueStore& store() { return engine_->store; }
    const std::string& storePath() const { return storePath_; }
    // Closes and opens the store file again (what a restart would read).
    void reopenStore();
    // Tears the whole engine down and builds a fresh one on the same store file and seed
    // (a process restart). Pointers into the old scenes are invalid afterwards.
    void restartEngine();
    std::vector<RecordingAudioPlayer::Call> audioCalls() const { return engine_->audio.calls(); }
    std::vector<std::string> effectsPlayed() const { return engine_->audio.effectsPlayed(); }
    std::string currentMusic() const { return engine_->audio.currentMusic(); }
    // Log lines since the harness was made.
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;
    size_t logCount(const std::string& text) const;
    void clearLog();

private:
    void buildEngine();
    void touch(InputEvent::Kind kind, Vec2 p, int id);

    HarnessOptions options_;
    HeadlessPlatform platform_;
    std::string tempDir_, assetDir_, storePath_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> sceneHistory_;
    mutable std::mutex logMu_;
    std::vector<std::string> log_;
    int logSink_ = 0;
};

// A fresh harness for each test.
class HarnessTest : public ::testing::Test {
protected:
    Harness h;
};

// A fresh harness running one empty scene: the stage of most node-level tests.
class StageTest : public HarnessTest {
protected:
    StageTest() { h.runScene(scene); }
    Ref<Scene> scene = Scene::create();
};

// A button without pictures (it hits on its content size) at `pos` under `parent`, recording the
// touch events it reports into `seen`.
Button* addButton(Node* parent, Vec2 pos, Size size, std::vector<TouchEventType>& seen);

}  // namespace eng::test
