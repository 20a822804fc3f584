// The browser program: the game on the page's canvas. The page (web/page.js) sizes the canvas,
// downloads the asset pack into /assets, and passes the query's settings as arguments:
// --seed N (the same seed and input replay the same game as a headless run), --offline,
// --banner-height H, --rewarded pay|fail|never. Trace lines ("seed N", "scene NAME at T",
// "log LINE", "sound FILE at T", "input T ...", "end at T") go to the page, which keeps them for
// its tests.
#include <emscripten/emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/host/AdOverlay.h"
#include "bridge/host/HostJava.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebRunner.h"
#include "engine/java/JavaGate.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace {

// clang-format off
EM_JS(void, rlPageLine, (const char* line), {
    const text = UTF8ToString(line);
    if (Module.rlPageLine) Module.rlPageLine(text); else console.log(text);
});
EM_JS(void, rlPageFatal, (const char* message), {
    const text = UTF8ToString(message);
    if (Module.rlPageFatal) Module.rlPageFatal(text); else console.error(text);
});
// clang-format on

void pageLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void pageLine(const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    rlPageLine(buf);
}

struct PageSettings {
    uint32_t seed = 0;
    bool seeded = false;
    HostJavaOptions java;
};

// The page passes only what its query says, already checked; anything else is ignored with a line.
PageSettings readArguments(int argc, char** argv) {
    PageSettings s;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--seed" && hasValue) {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(args[++i].c_str(), &end, 10);
            if (*end == '\0' && n <= 0xffffffffull) {
                s.seed = static_cast<uint32_t>(n);
                s.seeded = true;
            } else {
                pageLine("log page: seed '%s' is not a number from 0 to 4294967295; a fresh one is drawn",
                         args[i].c_str());
            }
        } else if (a == "--offline") {
            s.java.offline = true;
        } else if (a == "--banner-height" && hasValue) {
            s.java.bannerHeight = std::atoi(args[++i].c_str());
        } else if (a == "--rewarded" && hasValue) {
            const std::string& m = args[++i];
            s.java.rewarded = m == "fail"    ? HostJavaOptions::Rewarded::Fail
                              : m == "never" ? HostJavaOptions::Rewarded::Never
                                             : HostJavaOptions::Rewarded::Pay;
        } else {
            pageLine("log page: unknown setting '%s' ignored", a.c_str());
        }
    }
    if (!s.seeded) s.seed = std::random_device{}();
    return s;
}

const char* kindName(eng::InputEvent::Kind k) {
    switch (k) {
        case eng::InputEvent::Kind::TouchBegan:
            return "began";
        case eng::InputEvent::Kind::TouchMoved:
            return "moved";
        case eng::InputEvent::Kind::TouchEnded:
            return "ended";
        case eng::InputEvent::Kind::TouchCancelled:
            return "cancelled";
        case eng::InputEvent::Kind::KeyPressed:
            return "key-pressed";
        case eng::InputEvent::Kind::KeyReleased:
            return "key-released";
    }
    return "?";
}

// Everything the page's game lives in; it stays for the life of the page.
struct Page {
    AppDelegate app;
    eng::WebPlatform platform;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<AdOverlay> ads;
    std::unique_ptr<eng::WebRunner> runner;
};

Page* gPage = nullptr;

}  // namespace

int main(int argc, char** argv) {
    const PageSettings settings = readArguments(argc, argv);
    eng::addLogSink([](const std::string& line) { pageLine("log %s", line.c_str()); });
    pageLine("seed %u", settings.seed);

    gPage = new Page();  // lives as long as the page: the loop runs after main returns
    Page& page = *gPage;
    eng::WebOptions options;
    options.surface = page.app.surfaceAttributes();
    if (!page.platform.open(options)) {
        rlPageFatal("This game needs WebGL, which this browser has turned off or does not offer.");
        return 0;
    }

    eng::EngineConfig config;
    config.assetPaths = {"/assets"};
    config.storePath = "rougeline";  // the localStorage name of the saved progress
    config.seed = settings.seed;
    config.renderer = page.platform.renderer();
    config.audio = page.platform.audio();
    page.engine = std::make_unique<eng::Engine>(config);
    eng::Engine& engine = *page.engine;
    engine.director.setView(true);
    installHostJava(settings.java);
    page.platform.onOnline = [](bool online) { hostJava().setOnline(online); };

    engine.director.onSceneChanged = [](eng::Scene* scene) {
        pageLine("scene %s at %.2f", scene ? scene->getName().c_str() : "(none)",
                 eng::director().getTotalTime());
    };
    engine.director.onEnd = [] { pageLine("end at %.2f", eng::director().getTotalTime()); };
    engine.audio.setObserver([](const eng::RecordingAudioPlayer::Call& call) {
        using Kind = eng::RecordingAudioPlayer::Call::Kind;
        if (call.kind == Kind::PlayEffect || call.kind == Kind::PlayMusic)
            pageLine("sound %s at %.2f", call.file.c_str(), eng::director().getTotalTime());
    });
    page.platform.onDelivered = [](const eng::InputEvent& e) {
        const double t = eng::director().getTotalTime();
        if (e.kind == eng::InputEvent::Kind::KeyPressed || e.kind == eng::InputEvent::Kind::KeyReleased)
            pageLine("input %.6f %s %d", t, kindName(e.kind), static_cast<int>(e.key));
        else
            pageLine("input %.6f %s %d %.4f %.4f", t, kindName(e.kind), e.touchId, e.location.x,
                     e.location.y);
    };

    page.ads = std::make_unique<AdOverlay>(hostJava(), engine.text, *page.platform.glRenderer(),
                                           "MilkyNice-Clean.ttf");
    AdOverlay* ads = page.ads.get();
    page.platform.inputFilter = [ads](const eng::InputEvent& e) { return ads->consume(e); };

    eng::WebRunHooks hooks;
    hooks.afterLaunch = [&engine, &page] {
        page.platform.glRenderer()->setDesignSize(engine.director.getWinSize());
    };
    // The simulated Java side keeps game time (its rewarded ad answers after a delay).
    hooks.afterStep = [ads, &engine](double) {
        if (engine.director.isAnimating()) eng::javaGate().tick(static_cast<float>(eng::WebRunner::kStep));
        ads->update(engine.director.getTotalTime());
    };
    hooks.overlay = [ads, &engine] { ads->render(engine.director.getWinSize()); };
    hooks.firstFrame = [] { pageLine("first-frame at %.2f", eng::director().getTotalTime()); };
    hooks.ended = [] { pageLine("stopped"); };
    page.runner = std::make_unique<eng::WebRunner>(page.app, page.platform, engine, hooks);
    if (!page.runner->start()) rlPageFatal("The game could not start.");
    return 0;
}
