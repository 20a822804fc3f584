// Trace lines go to stdout, one a line, in the order the events happen on the main thread.
#include "drivers/Trace.h"

#include <cstdio>

#include "engine/java/HostJavaGate.h"
#include "engine/runtime/Engine.h"

namespace {

double now() {
    eng::Engine* engine = eng::Engine::instance();
    return engine ? engine->director.getTotalTime() : 0.0;
}

}  // namespace

void installTrace(const TraceSet& what, eng::Engine& engine) {
    if (what.scene) {
        engine.director.onSceneChanged = [](eng::Scene* scene) {
            std::printf("scene %s at %.2f\n", scene ? scene->getName().c_str() : "(none)", now());
        };
    }
    if (what.store) {
        // Printed at the commit: a line says the write is on disk (or that it never will be).
        engine.store.setFlushObserver([](const std::string& key, const std::string& value, bool onDisk) {
            std::printf("store %s = %s at %.2f%s\n", key.c_str(), value.c_str(), now(),
                        onDisk ? "" : " (in memory only)");
        });
    }
    if (what.sound) {
        using Kind = eng::RecordingAudioPlayer::Call::Kind;
        engine.audio.setObserver([](const eng::RecordingAudioPlayer::Call& call) {
            if (call.kind == Kind::PlayEffect || call.kind == Kind::PlayMusic)
                std::printf("sound %s at %.2f\n", call.file.c_str(), now());
        });
    }
    if (what.java) {
        eng::hostJavaGate().setCallObserver(
            [](const eng::JavaCall& call) { std::printf("java %s at %.2f\n", call.method.c_str(), now()); });
    }
}

void removeTrace(eng::Engine& engine) {
    engine.director.onSceneChanged = nullptr;
    engine.store.setFlushObserver(nullptr);
    engine.audio.setObserver(nullptr);
    eng::hostJavaGate().setCallObserver(nullptr);
}
