// Per-frame cost of BridgeClass::scaleMyView through the real JNI gate and a JVM started in this
// process: with a top banner up while online (two banner-height queries and one connectivity
// query a frame) and with no banner (one of each). Each resolves its class and method afresh, as
// every frame does. The closing median line is the banner-up case, the dearer one (budget: 50 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "bench/support/BenchMain.h"
#include "bridge/BridgeClass.h"
#include "engine/java/jni/JniJavaGate.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr std::string_view kCalls = "com/rougeline/testing/JavaCalls";

JavaVM* startJvm() {
    std::string classPath = std::string("-Djava.class.path=") + ROUGELINE_JAVA_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xmx64m"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return vm;
}

std::vector<double> gBannerUpUs;

void runFrames(benchmark::State& state, const char* bannerHeight, std::vector<double>* samples) {
    static JavaVM* vm = startJvm();
    if (!vm) {
        state.SkipWithError("the JVM did not start");
        return;
    }
    static eng::JniJavaGate gate(vm);
    eng::setJavaGate(&gate);
    if (!gate.callVoid({kCalls, "setBannerHeight", "(Ljava/lang/String;)V"}, bannerHeight) ||
        !gate.callVoid({kCalls, "setConnected", "(I)V"}, 1)) {
        state.SkipWithError("the Java test classes are not on the class path");
        return;
    }
    eng::EngineConfig config;
    eng::Engine engine(config);
    engine.director.setDesignResolutionSize(640, 1136);
    Store_Height = 142.f;
    Store_scale = 71.f;
    int frame = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        float scale = BridgeClass::scaleMyView();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(scale);
        double secs = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(secs);
        if (samples) samples->push_back(secs * 1e6);
        // The Java side keeps a list of its calls; empty it now and then, off the clock.
        if (++frame % 1000 == 0) gate.callString({kCalls, "take", "()Ljava/lang/String;"});
    }
    gate.callString({kCalls, "take", "()Ljava/lang/String;"});
    eng::setJavaGate(nullptr);
}

void BM_ScaleMyViewBannerUpOnline(benchmark::State& state) {
    runFrames(state, "50", &gBannerUpUs);
}
void BM_ScaleMyViewNoBanner(benchmark::State& state) {
    runFrames(state, "0", nullptr);
}

BENCHMARK(BM_ScaleMyViewBannerUpOnline)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_ScaleMyViewNoBanner)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndReportMedian(argc, argv, gBannerUpUs, "us", 16700.0);
}
