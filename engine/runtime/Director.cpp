// The director: scene stack, transitions, the frame loop and the design resolution.
#include "engine/runtime/Director.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace eng {

namespace {
// Slack in seconds for the end-of-transition test in mainLoop. Summed frame steps can land just
// short of the duration: 0.499995 s counts as a full 0.5 s, where an exact test would add one more
// frame.
constexpr double kTransitionEpsilon = 1e-5;
}

// --- screen --------------------------------------------------------------------------------

void Director::setDesignResolutionSize(float w, float h) {
    // A bad size leaves the previous one in place, so a stored design size has both sides
    // positive.
    if (w <= 0.f || h <= 0.f) {
        log("Director: design resolution %gx%g ignored", double(w), double(h));
        return;
    }
    designSize_ = {w, h};
}

Size Director::getWinSize() const {
    // The width alone tells whether a design size was set, because the setter stores either two
    // positive sides or nothing.
    return designSize_.width > 0.f ? designSize_ : frameSize_;
}

float Director::getScaleX() const {
    const Size w = getWinSize();
    // A frame 640 wide over a design 320 wide gives 2. A zero width falls back to 1 instead of
    // dividing by zero.
    return w.width > 0.f ? frameSize_.width / w.width : 1.f;
}

float Director::getScaleY() const {
    const Size w = getWinSize();
    return w.height > 0.f ? frameSize_.height / w.height : 1.f;
}

Vec2 Director::frameToDesign(Vec2 p) const {
    const float sx = getScaleX(), sy = getScaleY();
    // Frame y runs down and design y runs up, so y is flipped before it is scaled. With a 640x1136
    // frame and a 320x568 design, (100, 136) becomes (50, (1136 - 136) / 2) = (50, 500).
    return {sx > 0.f ? p.x / sx : p.x, sy > 0.f ? (frameSize_.height - p.y) / sy : p.y};
}

Vec2 Director::designToFrame(Vec2 p) const {
    // The inverse scales first and flips afterwards: (50, 500) in the same setup gives (100, 1136
    // - 1000) = (100, 136).
    return {p.x * getScaleX(), frameSize_.height - p.y * getScaleY()};
}

// --- scenes --------------------------------------------------------------------------------

Scene* Director::getRunningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) return;
    // Queued changes count too, so this scene cannot overtake a request made earlier.
    if (!stack_.empty() || !pending_.empty()) {
        replaceScene(std::move(scene));
        return;
    }
    // The first scene runs at once, so its timers count from the very first frame.
    ended_ = false;
    // The scene is on the stack before onEnter, so code run from there already finds it through
    // getRunningScene().
    stack_.push_back(scene);
    scene->onEnter();
    setRunning(scene.get());
}

void Director::replaceScene(Ref<Scene> scene, Transition t) {
    if (!scene) return;
    // A later replace in the same frame wins; the earlier scene never enters.
    std::erase_if(pending_, [](const PendingOp& op) { return op.kind == PendingOp::Kind::Replace; });
    pending_.push_back({PendingOp::Kind::Replace, std::move(scene), t});
    // The scene going out hands back the pictures its last frame did not show, so they and the
    // next scene's are not all held during the transition. The next scene's own pictures are
    // not read until drawn, so none of them goes here.
    if (Engine* e = Engine::instance()) e->textures.evictUndrawn(drawList_);
}

void Director::pushScene(Ref<Scene> scene) {
    if (!scene) return;
    pending_.push_back({PendingOp::Kind::Push, std::move(scene), {}});
}

void Director::popScene() {
    // The scene to remove is chosen when the request is applied, so two pops in one frame remove
    // two scenes.
    pending_.push_back({PendingOp::Kind::Pop, nullptr, {}});
}

void Director::end() {
    // Requests queued earlier are still applied first; those behind it are dropped once the end is
    // reached.
    pending_.push_back({PendingOp::Kind::End, nullptr, {}});
}

void Director::setRunning(Scene* s) {
    if (onSceneChanged && s) onSceneChanged(s);
}

void Director::tearDown(Scene* s) {
    if (!s) return;
    // Holds the scene through both calls, even if a call-back drops another reference to it.
    Ref<Scene> keep(s);
    if (s->isRunning()) s->onExit();
    s->cleanup();
    sceneLeft_ = true;
}

void Director::releaseLeftPictures() {
    // The flag gathers any number of departures into one cache sweep. The sweep waits until
    // applyPendingScene has returned, because its local references still hold the old scenes
    // before that.
    if (!sceneLeft_) return;
    sceneLeft_ = false;
    // The departed scene's nodes are freed by now (the last reference went with the scene
    // change), so their pictures are held by nothing but the cache.
    if (Engine* e = Engine::instance()) e->textures.releaseUnused();
}

namespace {
// The first node of a scene as it was built: the scene, or a layer made before it.
uint64_t firstNodeOf(const Scene* s) {
    // Zero makes the later comparison fail, so without an incoming scene no switch-off is ended.
    if (!s) return 0;
    uint64_t first = s->getOrderOfCreation();
    // A layer is often built before the scene it is added to: with layer 41 and scene 42 the
    // result is 41. Only direct children are examined.
    for (const auto& c : s->getChildren()) first = std::min(first, c->getOrderOfCreation());
    return first;
}
}  // namespace

void Director::endInputLocksOfTheSceneGoingOut(const Scene* incoming) {
    EventDispatcher& events = Engine::instance()->events;
    events.setHeldByTransition(false);
    events.endSwitchOffMadeBefore(firstNodeOf(incoming));
}

void Director::finishTransition() {
    if (!transitionScene_) return;
    // The transition state is cleared before the teardown, so a call-back that leads here again
    // returns at once and the scene is torn down once.
    Ref<Scene> out = std::move(transitionScene_);
    transitionScene_.reset();
    transitionElapsed_ = 0.0;
    transition_ = Transition::none();
    tearDown(out.get());
    // The incoming scene has been on top of the stack since the transition began, so callers must
    // finish a transition before they change the stack.
    endInputLocksOfTheSceneGoingOut(getRunningScene());
}

float Director::getTransitionProgress() const {
    if (!transitionScene_ || transition_.duration <= 0.f) return 0.f;
    // The last step can overshoot the duration, hence the clamp. 0.25 s into a 0.5 s transition
    // gives 0.5.
    return static_cast<float>(std::clamp(transitionElapsed_ / double(transition_.duration), 0.0, 1.0));
}

void Director::applyPendingScene() {
    if (pending_.empty()) return;
    std::vector<PendingOp> ops;
    ops.swap(pending_);
    for (PendingOp& op : ops) {
        if (ended_) break;
        switch (op.kind) {
            case PendingOp::Kind::Replace: {
                finishTransition();
                Ref<Scene> old;
                if (stack_.empty())
                    stack_.push_back(op.scene);
                else {
                    old = stack_.back();
                    stack_.back() = op.scene;
                }
                if (old && op.transition.duration > 0.f) {
                    // The incoming scene enters now; the outgoing one stays until the end.
                    transitionScene_ = old;
                    transition_ = op.transition;
                    transitionElapsed_ = 0.0;
                    Engine::instance()->events.setHeldByTransition(true);
                    op.scene->onEnter();
                    setRunning(op.scene.get());
                } else {
                    tearDown(old.get());
                    op.scene->onEnter();
                    setRunning(op.scene.get());
                    if (op.transition.kind != TransitionKind::None)
                        endInputLocksOfTheSceneGoingOut(op.scene.get());
                }
                break;
            }
            case PendingOp::Kind::Push:
                finishTransition();
                if (!stack_.empty()) stack_.back()->onExit();
                stack_.push_back(op.scene);
                op.scene->onEnter();
                setRunning(op.scene.get());
                break;
            case PendingOp::Kind::Pop: {
                finishTransition();
                if (stack_.size() <= 1) {
                    // Popping the last scene ends the application.
                    ended_ = true;
                    reset();
                    endToReport_ = true;
                    break;
                }
                Ref<Scene> top = stack_.back();
                stack_.pop_back();
                tearDown(top.get());
                stack_.back()->onEnter();
                setRunning(stack_.back().get());
                break;
            }
            case PendingOp::Kind::End:
                ended_ = true;
                reset();
                endToReport_ = true;
                break;
        }
    }
}

void Director::reportEnd() {
    if (!endToReport_) return;
    endToReport_ = false;
    if (onEnd) onEnd();
}

void Director::reset() {
    pending_.clear();
    // This must precede the loop, while the incoming scene is still on the stack.
    finishTransition();
    while (!stack_.empty()) {
        Ref<Scene> top = stack_.back();
        // Each scene leaves the stack before its teardown, so getRunningScene() does not return a
        // scene that is being torn down.
        stack_.pop_back();
        tearDown(top.get());
    }
    // Teardown call-backs may have asked for more scene changes; they no longer apply.
    pending_.clear();
    drawList_.clear();
}

std::vector<Scene*> Director::scenesInDrawOrder() const {
    std::vector<Scene*> out;
    out.reserve(stack_.size() + 1);
    // Writing i + 1 < size keeps an empty stack from wrapping size() - 1 around. With A and B
    // stacked and C going out, the order is A, C, B, the same as in buildDrawList.
    for (size_t i = 0; i + 1 < stack_.size(); ++i) out.push_back(stack_[i].get());
    if (transitionScene_) out.push_back(transitionScene_.get());
    if (!stack_.empty()) out.push_back(stack_.back().get());
    return out;
}

// --- frame loop ----------------------------------------------------------------------------

void Director::setInputEnabled(bool e) {
    Engine::instance()->events.setEnabled(e);
}

bool Director::isInputEnabled() const {
    return Engine::instance()->events.isEnabled();
}

void Director::mainLoop(float dt) {
    if (!animating_ || ended_) return;
    Engine& e = *Engine::instance();
    ++frames_;
    totalTime_ += dt;
    // The frame's flushes are one commit at its end: one step of play is saved whole or not at all.
    e.store.beginBatch();
    e.events.dispatchQueued();
    e.actions.update(dt);
    e.scheduler.update(dt);
    if (transitionScene_) {
        transitionElapsed_ += dt;
        if (transitionElapsed_ + kTransitionEpsilon >= transition_.duration) finishTransition();
    }
    applyPendingScene();
    e.store.endBatch();
    // Said after the frame's commit, so whoever hears the end has already heard its last saves.
    reportEnd();
    releaseLeftPictures();
    e.textures.trimUnheld();
    if (!ended_) {
        buildDrawList();
        e.textures.evictIdle(drawList_);
    }
}

void Director::buildDrawList() {
    drawList_.clear();
    Scene* top = getRunningScene();
    const float progress = getTransitionProgress();
    // Scenes are drawn in a fixed order; the node walk itself allocates nothing once the
    // list's vectors have grown to size.
    auto drawScene = [&](Scene* s) {
        if (!s || !s->isVisible()) return;
        // The batch is closed before the command count is read, so that this scene's range starts
        // with commands of its own.
        drawList_.closeBatch();
        ScenePass pass;
        pass.firstCommand = static_cast<uint32_t>(drawList_.commands.size());
        // Scenes lower in the stack are drawn plainly; only the two that change places carry
        // transition data.
        if (transitionScene_ && (s == transitionScene_.get() || s == top)) {
            pass.transition = transition_.kind;
            pass.incoming = s == top;
            pass.progress = progress;
            pass.fadeColor = transition_.color;
        }
        DrawContext ctx{&drawList_, nullptr};
        s->visit(ctx, Affine2D::identity(), 255);
        // If the list held 12 commands before the visit and 20 after it, the pass covers 8
        // commands from index 12.
        pass.commandCount = static_cast<uint32_t>(drawList_.commands.size()) - pass.firstCommand;
        drawList_.scenes.push_back(pass);
    };
    for (size_t i = 0; i + 1 < stack_.size(); ++i) drawScene(stack_[i].get());
    if (transitionScene_) drawScene(transitionScene_.get());
    drawScene(top);
}

}  // namespace eng
