// Headless runs: the engine on the 1/60 s virtual clock with the save store in the data folder.
#include "main/HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/AppDelegate.h"
#include "bridge/host/HostJava.h"
#include "engine/backend/Runner.h"
#include "engine/java/JavaGate.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "main/Capture.h"
#include "main/InputScript.h"
#include "main/PlayExtras.h"
#include "main/Trace.h"

namespace {

namespace fs = std::filesystem;

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    out = text.str();
    return true;
}

}  // namespace

int runHeadless(const Options& options) {
    // Everything the command line names is checked before the game starts.
    std::vector<TimedInput> input;
    if (!options.scriptFile.empty()) {
        std::string text;
        std::error_code ec;
        if (fs::is_directory(options.scriptFile, ec) || !readFile(options.scriptFile, text)) {
            std::fprintf(stderr, "rougeline: cannot read script '%s'\n", options.scriptFile.c_str());
            return 1;
        }
        ScriptParse parsed = parseScript(text, options.scriptFile);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "rougeline: %s\n", parsed.error.c_str());
            return 1;
        }
        input = expandScript(parsed.gestures);
    }

    eng::EngineConfig config;
    std::string error;
    if (!engineConfigFromOptions(options, config, error)) {
        std::fprintf(stderr, "rougeline: %s\n", error.c_str());
        return 1;
    }

    // With --trace every engine log line is printed; without it, what the engine says while
    // opening (a damaged store set aside, say) still reaches stderr.
    int sink = 0;
    const bool traceLog = options.trace && options.traceWhat.log;
    if (options.trace) std::printf("seed %u\n", config.seed);
    if (traceLog) {
        sink = eng::addLogSink([](const std::string& line) { std::printf("log %s\n", line.c_str()); });
    } else {
        sink = eng::addLogSink(
            [](const std::string& line) { std::fprintf(stderr, "rougeline: %s\n", line.c_str()); });
    }

    // Pictures need a renderer: the desktop's, on an offscreen GL context.
    HeadlessCapture capture;
    if (!capture.open(options)) {
        if (sink) eng::removeLogSink(sink);
        return 1;
    }
    config.renderer = capture.renderer();

    int status = 0;
    {
        eng::Engine engine(config);
        if (!traceLog) {
            // Past start-up, quiet runs keep the engine's chatter to themselves.
            eng::removeLogSink(sink);
            sink = 0;
        }
        installHostJava(options.java);

        installTrace(options, engine);
        engine.director.onEnd = [trace = options.trace] {
            if (trace) std::printf("end at %.2f\n", eng::director().getTotalTime());
        };

        ScriptedPlatform platform(options.size, std::move(input));
        engine.director.setFrameSize(platform.frameSize());
        AppDelegate app;
        eng::RunOptions run;
        run.seconds = options.seconds;
        eng::RunHooks hooks;
        // The simulated Java side keeps game time (its rewarded ad answers after a delay).
        hooks.afterFrame = [&platform](double, uint64_t) {
            eng::javaGate().tick(platform.frameTime());
            return true;
        };
        status = eng::runApplication(
            app, platform, engine, run,
            capture.hooks(engine, options, playExtrasHooks(options, config.seed, std::move(hooks))));
        removeTrace(engine);
        engine.director.onEnd = nullptr;
    }
    if (sink) eng::removeLogSink(sink);
    std::fflush(stdout);
    return status;
}
