// One touch-moved event of a lips stroke in the makeup close view: the finger advances 50 points
// with the tool held, so 50 erase stamps are drawn into the paint canvas and handed at once to the
// GLES 2 renderer on an offscreen GL context. Measured: the event, from its dispatch until the
// renderer has been given the stamps and the GL has flushed them (what the game's main thread
// spends; a phone's GPU then draws them alongside). Budget: 0.5 ms per event.
//
// The offscreen GL here is Mesa's software rasteriser, whose worker threads stand in for the GPU.
// How long they take to finish the stamps is reported too (`finished_ms`, the median until
// glFinish returns): it depends on the machine's load.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bench/support/BenchMain.h"
#include "bridge/host/HostJava.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "harness/desktop/OffscreenGl.h"
#include "play/Makeup_Dressup_View.h"

#ifndef ROUGELINE_ASSET_DIR
#define ROUGELINE_ASSET_DIR ""
#endif

namespace {

std::vector<double> g_eventMs;
std::vector<double> g_finishedMs;

void frames(eng::Engine& engine, eng::GlRenderer& gl, int n) {
    for (int i = 0; i < n; ++i) {
        engine.director.mainLoop(1.f / 60.f);
        gl.renderFrame(engine.director.getDrawList());
    }
}

void touch(eng::Engine& engine, eng::InputEvent::Kind kind, eng::Vec2 at) {
    eng::InputEvent e;
    e.kind = kind;
    e.touchId = 0;
    e.location = at;
    engine.events.queue(e);
}

void BM_PaintStroke(benchmark::State& state) {
    desktop_test::GlContext context(640, 1136);
    if (!context.ok()) {
        state.SkipWithError("no offscreen OpenGL ES context");
        return;
    }
    eng::GlRenderer gl;
    if (!gl.ok()) {
        state.SkipWithError("the GLES 2 renderer could not be set up");
        return;
    }
    gl.setFrameSize(640, 1136);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    eng::EngineConfig config;
    config.assetPaths = {ROUGELINE_ASSET_DIR};
    config.renderer = &gl;
    eng::Engine engine(config);
    installHostJava(HostJavaOptions{});
    engine.director.setFrameSize({640, 1136});
    AppDelegate app;
    app.applicationDidFinishLaunching();
    frames(engine, gl, 60);  // the loading screen seeds the item keys
    // Straight into a play scene after the guided game, every item owned.
    engine.store.setBool(key::First_Time_Hint, true);
    for (int i = 0; i <= 10; ++i) engine.store.setInt(itemUnlockKey(true, 2, i, 1), 1);
    Level_Categories = 1;
    Avtar_Change = 2;
    engine.director.replaceScene(Makeup_Dressup_View::createScene());
    engine.director.flushPendingScene();
    frames(engine, gl, 120);

    auto* view =
        dynamic_cast<Makeup_Dressup_View*>(engine.director.getRunningScene()->getChildren().front().get());
    if (!view) {
        state.SkipWithError("no play scene");
        return;
    }
    // Makeup phase, lips item 4, the tool picked up from its tray.
    view->phaseSwitchFlow();
    frames(engine, gl, 150);
    view->Makeup_Category = 2;
    view->Makeup_Selected[2] = 4;
    view->Apply_Makeup_Item();
    frames(engine, gl, 60);
    const eng::Vec2 tray = view->Tool_Tray->getParent()->convertToWorldSpace(view->Tool_Tray->getPosition());
    touch(engine, eng::InputEvent::Kind::TouchBegan, tray);
    frames(engine, gl, 1);
    // Over the lips (the tool paints 200 above the finger): back and forth across them.
    const float y = 418.f - 200.f;
    float x = 255.f;
    float dir = 1.f;
    touch(engine, eng::InputEvent::Kind::TouchMoved, {x, y});
    frames(engine, gl, 1);
    if (!view->Canvas_Dirty) {
        state.SkipWithError("the stroke did not start a painting");
        return;
    }

    constexpr float step = 50.f;
    glFinish();
    for (auto _ : state) {
        if (x + dir * step > 405.f || x + dir * step < 255.f) dir = -dir;
        x += dir * step;
        touch(engine, eng::InputEvent::Kind::TouchMoved, {x, y});
        const auto t0 = std::chrono::steady_clock::now();
        engine.events.dispatchQueued();
        glFlush();
        const auto t1 = std::chrono::steady_clock::now();
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        g_eventMs.push_back(seconds * 1000.0);
        g_finishedMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
    state.counters["finished_ms"] = bench::median(g_finishedMs);
    state.counters["stamps"] = double(view->Stroke_Stamps.size());
    state.counters["painting"] = view->Canvas_Dirty ? 1.0 : 0.0;
    engine.director.reset();
}
BENCHMARK(BM_PaintStroke)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndReportMedian(argc, argv, g_eventMs, "ms", 0.5, "0.5 ms");
}
