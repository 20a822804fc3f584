// One engine frame (input, actions, update call-backs, timers, draw-list build) of a scene with
// 500 sprites, 100 of them running actions; budget: a small share of one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/BenchMain.h"
#include "engine/action/Action.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

std::vector<double> gFrameMs;

struct Spinner : eng::Node {
    float turned = 0.f;
    void update(float dt) override { turned += dt; }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::EngineConfig cfg;
    eng::Engine engine(cfg);
    engine.director.setDesignResolutionSize(640, 1136);
    eng::Ref<eng::Scene> scene = eng::Scene::create();
    eng::Layer* layer = scene->addChild(eng::Layer::create());
    // A few shared pictures, as a real scene has (textures not from files: no disk access).
    eng::Texture* pictures[4];
    for (auto& p : pictures) p = engine.textures.createOwned(32, 32, false);
    for (int i = 0; i < 500; ++i) {
        eng::Ref<eng::Sprite> s = eng::Sprite::create();
        s->setTexture(pictures[i % 4]);
        s->setPosition(float(i % 20) * 32.f, float(i / 20) * 45.f);
        s->setLocalZOrder(i % 3);
        eng::Sprite* raw = layer->addChild(s);
        if (i % 5 == 0) {
            raw->runAction(eng::act::repeatForever(
                eng::act::seq(eng::act::moveBy(0.5f, {10, 5}), eng::act::scaleTo(0.25f, 1.2f),
                              eng::act::moveBy(0.5f, {-10, -5}), eng::act::scaleTo(0.25f, 1.f))));
        }
    }
    for (int i = 0; i < 10; ++i) {
        eng::Ref<Spinner> sp = eng::makeRef<Spinner>();
        layer->addChild(sp)->scheduleUpdate();
    }
    int ticks = 0;
    layer->schedule([&](float) { ++ticks; }, "tick", 0.1f);
    engine.director.runWithScene(scene);
    // Warm up so the draw list's vectors have reached their size.
    for (int i = 0; i < 60; ++i) engine.director.mainLoop(1.f / 60.f);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.director.mainLoop(1.f / 60.f);
        const auto t1 = std::chrono::steady_clock::now();
        gFrameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        benchmark::DoNotOptimize(engine.director.getDrawList().vertices.data());
    }
    state.counters["quads"] = double(engine.director.getDrawList().vertices.size() / 6);
    state.counters["actions"] = double(engine.actions.totalActions());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndReportMedian(argc, argv, gFrameMs, "ms", 16.7);
}
