// Test harness: engine set-up on a temp folder, the virtual clock, input and scene queries.
#include "harness/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Only this file writes pictures; keep the writer's symbols private to it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runner.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Particles.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Widget.h"

#ifndef ROUGELINE_ASSET_DIR
// With an empty folder name, buildEngine leaves the asset pack out even when the options ask for
// it.
#define ROUGELINE_ASSET_DIR ""
#endif

namespace eng::test {

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the six X characters in place, hence the writable string, and creates a folder
// of its own for each harness. If that fails, a fixed name is returned without creating it; the
// constructor's create_directories then makes it along with the assets folder.
std::string makeTempDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "rougeline-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) return (base / "rougeline-test").string();
    return templ;
}

// Lists a node before its children, and siblings in the order sortChildren leaves them. That order
// decides which match findByPicture, findByName and findByTag return. Even a plain query therefore
// sorts the children of the nodes it visits.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    n->sortChildren();
    for (const auto& c : n->getChildren()) collect(c.get(), out);
}

}  // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)), platform_(options_.frame) {
    tempDir_ = makeTempDir();
    assetDir_ = (fs::path(tempDir_) / "assets").string();
    std::error_code ec;
    fs::create_directories(assetDir_, ec);
    // An empty path means a store in memory; reopenStore makes the same distinction.
    storePath_ = options_.storeOnDisk ? (fs::path(tempDir_) / "store.sqlite").string() : std::string();
    // The sink goes in before buildEngine, so lines logged during engine set-up are kept too.
    logSink_ = addLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMu_);
        log_.push_back(line);
    });
    buildEngine();
}

// The engine goes first, while the sink can still record its last lines and before its store file
// is deleted. The sink captures `this`, so it must be removed before the members it writes to are
// gone.
Harness::~Harness() {
    engine_.reset();
    removeLogSink(logSink_);
    std::error_code ec;
    fs::remove_all(tempDir_, ec);
}

// Used by the constructor and by restartEngine. The paths must already be set; since they stay the
// same, a store on disk carries its contents over to the next engine.
void Harness::buildEngine() {
    EngineConfig cfg;
    cfg.assetPaths.push_back(assetDir_);
    for (const auto& p : options_.extraAssetPaths) cfg.assetPaths.push_back(p);
    if (options_.assetPack && std::string(ROUGELINE_ASSET_DIR).size())
        cfg.assetPaths.push_back(ROUGELINE_ASSET_DIR);
    cfg.storePath = storePath_;
    cfg.seed = options_.seed;
    cfg.renderer = options_.renderer;
    engine_ = std::make_unique<Engine>(cfg);
    engine_->director.setFrameSize(platform_.frameSize());
    engine_->director.onSceneChanged = [this](Scene* s) {
        sceneHistory_.push_back(s ? s->getName() : std::string());
    };
}

std::string Harness::writePicture(const std::string& name, int width, int height, Color4B fill) {
    // Negative sizes become 0 before the multiplication, as -1 turned into size_t would ask for a
    // huge buffer. A 2 by 3 picture takes 24 bytes.
    std::vector<uint8_t> px(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fill.r;
        px[i + 1] = fill.g;
        px[i + 2] = fill.b;
        px[i + 3] = fill.a;
    }
    const std::string path = (fs::path(assetDir_) / name).string();
    std::error_code ec;
    // The name may contain subfolders, which have to exist before the file is written.
    fs::create_directories(fs::path(path).parent_path(), ec);
    stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4);
    return path;
}

std::string Harness::writeFile(const std::string& name, const std::string& text) {
    const std::string path = (fs::path(assetDir_) / name).string();
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The two callbacks hold the application by reference, so it must outlive any background or
// foreground event the platform delivers.
bool Harness::launch(Application& app) {
    engine_->director.setFrameSize(platform_.frameSize());
    platform_.onBackground = [&app] { app.applicationDidEnterBackground(); };
    platform_.onForeground = [&app] { app.applicationWillEnterForeground(); };
    return app.applicationDidFinishLaunching();
}

void Harness::runScene(Ref<Scene> scene) {
    Director& d = engine_->director;
    if (!d.getRunningScene()) {
        d.runWithScene(std::move(scene));
        return;
    }
    d.replaceScene(std::move(scene));
    // Makes the switch at once, so the caller need not run a frame before looking at the new
    // scene.
    d.flushPendingScene();
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform_.pollEvents();
        runFrame(platform_, *engine_);
    }
}

void Harness::advance(double seconds) {
    if (seconds <= 0.0) return;
    // Rounds up to whole frames. With frames of 1/60 s, 0.5 s gives 30 and 0.51 s gives 31; the
    // small subtraction keeps a quotient a hair above 30 from becoming 31.
    frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
}

// Each input event costs one frame, which delivers it, so a tap takes two frames of game time.
void Harness::touch(InputEvent::Kind kind, Vec2 p, int id) {
    InputEvent e;
    e.kind = kind;
    e.touchId = id;
    e.location = p;
    engine_->events.queue(e);
    frames(1);
}

void Harness::press(Vec2 p, int id) {
    touch(InputEvent::Kind::TouchBegan, p, id);
}
void Harness::move(Vec2 p, int id) {
    touch(InputEvent::Kind::TouchMoved, p, id);
}
void Harness::release(Vec2 p, int id) {
    touch(InputEvent::Kind::TouchEnded, p, id);
}
void Harness::cancelTouch(int id) {
    touch(InputEvent::Kind::TouchCancelled, {}, id);
}

void Harness::tap(Vec2 p, int id) {
    press(p, id);
    release(p, id);
}

void Harness::drag(Vec2 from, Vec2 to, double seconds, int id) {
    press(from, id);
    // At least one move is sent, even for zero seconds. At 1/60 s a frame, 0.5 s gives 30 moves,
    // or 32 frames with the press and the release.
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        move(from + (to - from) * t, id);
    }
    release(to, id);
}

void Harness::dragAndHold(Vec2 from, Vec2 to, double seconds, int id) {
    press(from, id);
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / float(steps)), id);
    // Ten frames pass with no move event, so the finger has been at rest when it lifts.
    frames(10);
    release(to, id);
}

void Harness::keyPress(KeyCode k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyPressed;
    e.key = k;
    engine_->events.queue(e);
    frames(1);
}

void Harness::keyRelease(KeyCode k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyReleased;
    e.key = k;
    engine_->events.queue(e);
    frames(1);
}

void Harness::key(KeyCode k) {
    keyPress(k);
    keyRelease(k);
}

std::string Harness::runningSceneName() const {
    const Scene* s = runningScene();
    return s ? s->getName() : std::string();
}

// Covers every scene the director draws, not just the running one. The pointers own nothing and
// are good only while the nodes live.
std::vector<Node*> Harness::allNodes() const {
    std::vector<Node*> out;
    for (Scene* s : engine_->director.scenesInDrawOrder()) collect(s, out);
    return out;
}

std::vector<Node*> Harness::findAllByPicture(const std::string& file) const {
    std::vector<Node*> out;
    for (Node* n : allNodes()) {
        bool hit = false;
        // The first type that fits decides: a class derived from Sprite is compared by its texture
        // file alone. A button matches by any of its pictures, shown or not.
        if (auto* s = dynamic_cast<Sprite*>(n))
            hit = s->getTextureFile() == file;
        else if (auto* b = dynamic_cast<Button*>(n))
            hit = b->getNormalFile() == file || b->getPressedFile() == file || b->getCurrentFile() == file;
        else if (auto* m = dynamic_cast<MenuItemImage*>(n))
            hit = m->getNormalFile() == file || m->getSelectedFile() == file;
        else if (auto* p = dynamic_cast<ProgressBar*>(n))
            hit = p->getSprite() && p->getSprite()->getTextureFile() == file;
        else if (auto* e = dynamic_cast<Particles*>(n))
            hit = e->getFile() == file;
        if (hit) out.push_back(n);
    }
    return out;
}

Node* Harness::findByPicture(const std::string& file) const {
    auto all = findAllByPicture(file);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Harness::findAllByName(const std::string& name) const {
    std::vector<Node*> out;
    for (Node* n : allNodes())
        if (n->getName() == name) out.push_back(n);
    return out;
}

Node* Harness::findByName(const std::string& name) const {
    auto all = findAllByName(name);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Harness::findAllByTag(int tag) const {
    std::vector<Node*> out;
    for (Node* n : allNodes())
        if (n->getTag() == tag) out.push_back(n);
    return out;
}

Node* Harness::findByTag(int tag) const {
    auto all = findAllByTag(tag);
    return all.empty() ? nullptr : all.front();
}

// This is where the anchor point lands, not the middle: for a 100 by 40 node anchored at its lower
// left corner, worldCentre lies 50 and 20 further in the node's own units.
Vec2 Harness::worldPosition(const Node* n) {
    return n->getNodeToWorldTransform().apply(n->getAnchorPointInPoints());
}

Vec2 Harness::worldCentre(const Node* n) {
    const Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
}

bool Harness::isShown(const Node* n) {
    // A null node counts as shown, and so does the end of a parent chain.
    return !n || n->isVisibleWithAncestors();
}

void Harness::reopenStore() {
    engine_->store.close();
    if (storePath_.empty())
        engine_->store.openInMemory();
    else
        engine_->store.open(storePath_);
}

void Harness::restartEngine() {
    // The old engine must be gone before the new one opens the same store file. Node pointers from
    // before are dead afterwards, and a scene has to be run again; the log is kept.
    engine_.reset();
    sceneHistory_.clear();
    buildEngine();
}

std::vector<std::string> Harness::logLines() const {
    std::lock_guard<std::mutex> lock(logMu_);
    return log_;
}

bool Harness::logContains(const std::string& text) const {
    return logCount(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t Harness::logCount(const std::string& text) const {
    std::lock_guard<std::mutex> lock(logMu_);
    size_t n = 0;
    for (const auto& l : log_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void Harness::clearLog() {
    std::lock_guard<std::mutex> lock(logMu_);
    log_.clear();
}

Button* addButton(Node* parent, Vec2 pos, Size size, std::vector<TouchEventType>& seen) {
    Ref<Button> b = Button::create();
    b->setContentSize(size);
    b->setPosition(pos);
    // The listener keeps a reference to `seen`, so the vector must outlive the button.
    b->addTouchEventListener([&seen](Button*, TouchEventType t) { seen.push_back(t); });
    return parent->addChild(b);
}

}  // namespace eng::test
