// The director: the scene stack, transitions, the frame loop and the design resolution.
//
// Frame order: input dispatch → actions → per-frame update call-backs → timers → pending scene
// change → draw. On a replace the incoming scene enters (its timers and actions start) when
// its transition begins; the outgoing scene leaves and is torn down when the transition ends.
// A transition holds input off for its length. At its end, input switched off before the
// incoming scene was made (the scene going out locked it) comes back on; a lock the incoming
// scene set at creation stays until the scene releases it. So input comes back at the later of
// the transition's end and the incoming scene's own lock.
// When a scene has left (replaced, popped, or at the end of a transition) the texture cache
// releases the pictures that no remaining scene holds, so memory follows the running scenes
// game after game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneServices.h"

namespace eng {

struct Transition {
    TransitionKind kind = TransitionKind::None;
    float duration = 0.f;
    Color3B color = Color3B::black();

    static Transition none() { return {}; }
    static Transition fade(float t, Color3B c = Color3B::black()) { return {TransitionKind::Fade, t, c}; }
    static Transition fadeUp(float t) { return {TransitionKind::FadeUp, t, {}}; }
    static Transition zoomFlip(float t) { return {TransitionKind::ZoomFlip, t, {}}; }
    static Transition rotoZoom(float t) { return {TransitionKind::RotoZoom, t, {}}; }
    static Transition fadeTilesTopRight(float t) { return {TransitionKind::FadeTilesTR, t, {}}; }
    static Transition fadeTilesBottomLeft(float t) { return {TransitionKind::FadeTilesBL, t, {}}; }
};

class Director final : public DirectorView {
public:
    // --- screen ------------------------------------------------------------------------
    // Window (frame) size in pixels, as the platform reports it.
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    // Design resolution with the exact-fit policy: independent x and y stretch. Until it is set
    // the window size reports the frame size.
    void setDesignResolutionSize(float w, float h);
    Size getWinSize() const override;
    Size getVisibleSize() const { return getWinSize(); }
    // Design units → frame pixels per axis (exact fit).
    float getScaleX() const;
    float getScaleY() const;
    // A point in frame pixels (origin top-left, y down) to design coordinates, and back.
    Vec2 frameToDesign(Vec2 framePoint) const;
    Vec2 designToFrame(Vec2 designPoint) const;
    // Accepted and reported back, not applied: every platform steps at a fixed 1/60 s.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Accepted and ignored: no statistics are drawn on screen (`--stats` prints them on exit).
    void setDisplayStats(bool) {}
    // Accepted and ignored: drawing is always the orthographic 2D projection.
    void setProjection2D() {}
    bool hasView() const { return hasView_; }
    void setView(bool v) { hasView_ = v; }

    // --- scenes ------------------------------------------------------------------------
    void runWithScene(Ref<Scene> scene);
    // Also hands back the renderer's copies of the pictures the last frame did not show
    // (TextureCache::evictUndrawn); they come back from their files when drawn again.
    void replaceScene(Ref<Scene> scene, Transition t = Transition::none());
    void pushScene(Ref<Scene> scene);
    void popScene();
    // Ends the application at the end of this frame.
    void end();
    bool isEnded() const { return ended_; }
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const { return stack_.size(); }
    bool isInTransition() const { return transitionScene_ != nullptr; }
    // Called whenever a scene becomes the running scene (trace output).
    std::function<void(Scene*)> onSceneChanged;
    // Called when the application ends.
    std::function<void()> onEnd;

    // --- frame loop --------------------------------------------------------------------
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame of `dt` seconds (does nothing while the loop is stopped).
    void mainLoop(float dt);
    double getTotalTime() const override { return totalTime_; }
    uint64_t getTotalFrames() const { return frames_; }
    // The draw list of the last frame.
    const DrawList& getDrawList() const { return drawList_; }
    // Builds the draw list for the current state (mainLoop does this after the logic).
    void buildDrawList();

    // Input on/off, the same switch as the event dispatcher's. isInputEnabled() says whether
    // input is delivered: off while a transition runs, whatever the switch says.
    void setInputEnabled(bool e);
    bool isInputEnabled() const;

    // Tears down every scene (used at shutdown and between tests).
    void reset();
    // Applies requested scene changes now instead of at the end of the next frame (tests, and
    // hosts that change scenes between frames).
    void flushPendingScene() {
        applyPendingScene();
        reportEnd();
        releaseLeftPictures();
    }

    // Scenes drawn this frame, bottom first (the stack, and during a transition the outgoing
    // scene beneath the incoming one).
    std::vector<Scene*> scenesInDrawOrder() const override;
    // The scene going out during a transition, or null.
    Scene* getOutgoingScene() const { return transitionScene_.get(); }
    float getTransitionProgress() const;
    // The game clock, for services that stamp events with it (audio log).
    const double* totalTimeSource() const { return &totalTime_; }
    // The number of the frame being run (counted from 1; 0 before the first), for the action
    // manager and the scheduler, which start new entries in the frame after this one.
    const uint64_t* frameCountSource() const { return &frames_; }

private:
    struct PendingOp {
        enum class Kind { Replace, Push, Pop, End } kind;
        Ref<Scene> scene;
        Transition transition;
    };
    void applyPendingScene();
    // Calls onEnd once for an end applied since the last call.
    void reportEnd();
    void finishTransition();
    void endInputLocksOfTheSceneGoingOut(const Scene* incoming);
    void setRunning(Scene* s);
    void tearDown(Scene* s);
    // Once a scene has left and is gone, the pictures that only it showed leave the cache.
    void releaseLeftPictures();

    Size frameSize_{640, 1136};
    Size designSize_{0, 0};
    double interval_ = 1.0 / 60.0;
    bool hasView_ = false;
    std::vector<Ref<Scene>> stack_;
    std::vector<PendingOp> pending_;
    Ref<Scene> transitionScene_;  // the outgoing scene during a transition
    Transition transition_;
    double transitionElapsed_ = 0.0;
    bool ended_ = false, animating_ = true, endToReport_ = false;
    bool sceneLeft_ = false;
    double totalTime_ = 0.0;
    uint64_t frames_ = 0;
    DrawList drawList_;
};

}  // namespace eng
