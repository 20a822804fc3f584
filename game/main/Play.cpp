// The one play path of the program (see Play.h).
#include "main/Play.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/AppDelegate.h"
#include "bridge/host/HostJava.h"
#include "drivers/Monkey.h"
#include "drivers/Trace.h"
#include "engine/core/Log.h"
#include "main/PlayExtras.h"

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

// Whether pictures can be written to `path` (a file, or with `folder` a folder of them), checked
// before the run so a mistyped path fails at once. The write itself is checked too (a full disk).
bool pictureTargetUsable(const std::string& path, bool folder, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    auto refuse = [&](const std::string& why) {
        error = "cannot write " + std::string(folder ? "scene pictures into '" : "the picture '") + path +
                "': " + why;
        return false;
    };
    if (fs::exists(st)) {
        if (folder && !fs::is_directory(st)) return refuse("it is not a folder");
        if (!folder && fs::is_directory(st)) return refuse("it is a folder");
        if (::access(path.c_str(), folder ? W_OK | X_OK : W_OK) != 0) return refuse(std::strerror(errno));
        return true;
    }
    // The folders that would be made go into the nearest one that exists.
    fs::path up = fs::path(path).parent_path();
    while (!up.empty() && !fs::exists(up, ec)) up = up.parent_path();
    if (up.empty()) up = ".";
    if (!fs::is_directory(up, ec)) return refuse("'" + up.string() + "' is not a folder");
    if (::access(up.c_str(), W_OK | X_OK) != 0)
        return refuse("'" + up.string() + "': " + std::strerror(errno));
    return true;
}

// SIGINT and SIGTERM end a run between two frames, as closing the window does: the loop's exit
// steps run (statistics, the store closed) and the exit status says which signal it was. A
// second signal is not waited for (the handler is reset by the first). Installed before the
// platform opens, so SDL (which puts its own handler only where none is) leaves ours in place.
volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int sig) {
    gStopSignal = sig;
}

class StopSignals {
public:
    StopSignals() {
        gStopSignal = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~StopSignals() {
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static int caught() { return gStopSignal; }

    // `inner` with a stop between frames once a signal has come.
    static eng::RunHooks around(eng::RunHooks inner) {
        auto next = std::move(inner.afterFrame);
        inner.afterFrame = [next](double gameTime, uint64_t frame) {
            if (next && !next(gameTime, frame)) return false;
            return caught() == 0;
        };
        return inner;
    }

private:
    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction previous_[2]{};
};

}  // namespace

bool playSettingsFrom(const Options& options, PlaySettings& settings, std::string& error) {
    settings = PlaySettings{};
    settings.options = options;
    if (!options.scriptFile.empty()) {
        std::string text;
        std::error_code ec;
        if (fs::is_directory(options.scriptFile, ec) || !readFile(options.scriptFile, text)) {
            error = "cannot read script '" + options.scriptFile + "'";
            return false;
        }
        ScriptParse parsed = parseScript(text, options.scriptFile);
        if (!parsed.error.empty()) {
            error = parsed.error;
            return false;
        }
        settings.script = std::move(parsed.gestures);
    }
    if (!engineConfigFromOptions(options, settings.engine, error)) return false;
    // A picture timed after the run's end would never be taken: said before the run, not after it.
    auto pastTheEnd = [&](const char* what, double at, const std::string& file) {
        if (options.seconds < 0.0 || at <= options.seconds + 1e-6) return false;
        char why[160];
        std::snprintf(why, sizeof why, " at %g s is after the end of the run (--seconds %g)", at,
                      options.seconds);
        error = std::string(what) + " '" + file + "'" + why;
        return true;
    };
    for (const auto& [at, file] : options.screenshots)
        if (pastTheEnd("screenshot", at, file) || !pictureTargetUsable(file, false, error)) return false;
    for (const auto& [at, file] : options.photos)
        if (pastTheEnd("photo", at, file) || !pictureTargetUsable(file, false, error)) return false;
    if (!options.sceneShotDir.empty() && !pictureTargetUsable(options.sceneShotDir, true, error))
        return false;
    settings.java = options.java;
    settings.loop.seconds = options.seconds;
    settings.loop.screenshots = options.screenshots;
    settings.loop.stats = options.stats;
    settings.sceneShotDir = options.sceneShotDir;
    settings.frame = options.size;
    settings.trace = options.trace;
    return true;
}

std::optional<int> play(PlayTarget& target, const PlaySettings& settings) {
    const StopSignals signals;
    // With --trace every engine log line is printed; without it, what the engine says while
    // opening (a damaged store set aside, a window that cannot open) still reaches stderr.
    const bool traceLog = settings.trace && settings.options.traceWhat.log;
    int sink = 0;
    if (traceLog) {
        sink = eng::addLogSink([](const std::string& line) { std::printf("log %s\n", line.c_str()); });
    } else {
        sink = eng::addLogSink(
            [](const std::string& line) { std::fprintf(stderr, "rougeline: %s\n", line.c_str()); });
    }
    AppDelegate app;
    if (!target.open(settings, app.surfaceAttributes())) {
        eng::removeLogSink(sink);
        return std::nullopt;
    }
    // Said once the run is sure to go ahead (a window that cannot open falls back to headless).
    if (settings.trace) std::printf("seed %u\n", settings.engine.seed);

    eng::EngineConfig config = settings.engine;
    config.renderer = target.renderer();
    config.audio = target.audio();
    int status = 0;
    {
        eng::Engine engine(config);
        // Nobody reads the sound log of a run (the trace hears the calls as they come): a
        // session of hours would only pile it up.
        engine.audio.setRecording(false);
        if (!traceLog && target.quietAfterStart()) {
            // Past start-up, quiet runs keep the engine's chatter to themselves.
            eng::removeLogSink(sink);
            sink = 0;
        }
        installHostJava(settings.java);
        // Nor the Java side's call log (a few megabytes at its limit); back on once the run ends,
        // for whoever shares the process.
        struct JavaLogOff {
            JavaLogOff() { eng::hostJavaGate().setRecording(false); }
            ~JavaLogOff() { eng::hostJavaGate().setRecording(true); }
        } javaLogOff;
        if (settings.options.trace) installTrace(settings.options.traceWhat, engine);
        engine.director.onEnd = [trace = settings.trace] {
            if (trace) std::printf("end at %.2f\n", eng::director().getTotalTime());
        };

        PlayHooks hooks = target.attach(engine);
        hooks.frame.sceneShotDir = settings.sceneShotDir;
        // A picture that cannot be written stops the run with exit status 1. The log line says why
        // when a sink shows it; a quiet run says it here.
        hooks.frame.captureFailed = [quiet = sink == 0](const std::string& why) {
            if (quiet) std::fprintf(stderr, "rougeline: %s\n", why.c_str());
        };
        // The bot and the timed photos come after the target's own hooks, the storm last.
        auto photoFailed = std::make_shared<bool>(false);
        hooks.run =
            playExtrasHooks(settings.options, settings.engine.seed, std::move(hooks.run), photoFailed);
        std::shared_ptr<Monkey> monkey;
        if (settings.options.monkey) {
            monkey = std::make_shared<Monkey>(*settings.options.monkey, settings.options.seconds);
            hooks.run = monkeyHooks(monkey, std::move(hooks.run));
        }
        hooks.run = StopSignals::around(std::move(hooks.run));
        status = eng::runFrameLoop(app, target.platform(), engine, settings.loop, hooks.frame, hooks.run);
        if (*photoFailed) status = 1;
        if (monkey && monkey->broken()) {
            std::fputs(monkey->brokenReport().c_str(), stderr);
            status = 1;
        } else if (monkey) {
            std::printf("%s\n", monkey->summary().c_str());
        }
        if (const int sig = StopSignals::caught()) {
            std::fprintf(stderr, "rougeline: stopped by %s at %.2f s of game time\n",
                         sig == SIGINT ? "SIGINT" : "SIGTERM", engine.director.getTotalTime());
            status = 128 + sig;
        }
        target.finished();
        removeTrace(engine);
        engine.director.onEnd = nullptr;
    }
    if (sink) eng::removeLogSink(sink);
    std::fflush(stdout);
    return status;
}
