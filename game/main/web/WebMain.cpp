// The browser program: the game on the page's canvas. The page (web/page.js) sizes the canvas,
// downloads the asset pack into /assets, and passes the query's settings as arguments:
// --seed N (the same seed and input replay the same game as a headless run), --offline,
// --banner-height H (0..1136), --rewarded pay|fail|never. Trace lines ("seed N", "scene NAME at
// T", "log LINE", "sound FILE at T", "input T ...", "end at T") go to the page, which keeps them
// for its tests. The page also asks for a photo of the look (rl_web_photo).
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/host/AdOverlay.h"
#include "bridge/host/HostJava.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebRunner.h"
#include "engine/core/Log.h"
#include "engine/java/HostJavaGate.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Widget.h"
#include "play/Makeup_Dressup_View.h"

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

// A whole number in [lo, hi], nothing else.
bool wholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 19) return false;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < lo || n > hi) return false;
    out = n;
    return true;
}

// The page passes only what its query says, already checked as the native options are; anything
// else is ignored with a line, as a bad setting is.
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
            long long h = 0;
            if (wholeNumber(args[++i], 0, 1136, h))
                s.java.bannerHeight = static_cast<int>(h);
            else
                pageLine("log page: banner '%s' is not a height from 0 to 1136; %d is used", args[i].c_str(),
                         s.java.bannerHeight);
        } else if (a == "--rewarded" && hasValue) {
            const std::string& m = args[++i];
            if (m == "pay")
                s.java.rewarded = HostJavaOptions::Rewarded::Pay;
            else if (m == "fail")
                s.java.rewarded = HostJavaOptions::Rewarded::Fail;
            else if (m == "never")
                s.java.rewarded = HostJavaOptions::Rewarded::Never;
            else
                pageLine("log page: rewarded '%s' is not pay, fail or never; pay is used", m.c_str());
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
    std::unique_ptr<eng::GlRenderer> gl;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<AdOverlay> ads;
    std::unique_ptr<eng::WebRunner> runner;
};

Page* gPage = nullptr;

// The picture a node draws: a sprite's, a button's current one, or a menu item's.
const std::string* pictureOf(const eng::Node& node) {
    if (auto* b = dynamic_cast<const eng::Button*>(&node)) return &b->getCurrentFile();
    if (auto* m = dynamic_cast<const eng::MenuItemImage*>(&node)) return &m->getNormalFile();
    if (auto* sp = dynamic_cast<const eng::Sprite*>(&node)) return &sp->getTextureFile();
    return nullptr;
}

bool pictureMatches(const std::string& picture, const std::string& pattern) {
    if (!pattern.empty() && pattern.back() == '*')
        return picture.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return picture == pattern;
}

// Visits the shown nodes under `node` (itself and its ancestors visible) in the tree's order;
// stops when `visit` returns true.
bool visitShown(const eng::Node& node, const std::function<bool(const eng::Node&)>& visit) {
    if (!node.isVisible()) return false;
    if (visit(node)) return true;
    for (const auto& child : node.getChildren())
        if (visitShown(*child, visit)) return true;
    return false;
}

eng::Vec2 gFound;

}  // namespace

extern "C" {

// Where the running scene shows a picture, for the page's tests, which tap what a player sees:
// the centre (design coordinates, in rl_web_found_x/y) of the `nth` node (from 0, in the scene
// tree's order) that is shown, on screen and not shrunk to nothing, drawing `file` ("NAME*"
// matches a prefix). Returns 0 when there is none.
EMSCRIPTEN_KEEPALIVE int rl_web_find_picture(const char* file, int nth) {
    if (!eng::Engine::instance() || !file) return 0;
    const eng::Scene* scene = eng::director().getRunningScene();
    if (!scene) return 0;
    const std::string pattern = file;
    const eng::Size design = eng::director().getWinSize();
    int seen = 0;
    return visitShown(
               *scene,
               [&](const eng::Node& node) {
                   const std::string* picture = pictureOf(node);
                   if (!picture || !pictureMatches(*picture, pattern)) return false;
                   const eng::Size size = node.getContentSize();
                   const eng::Vec2 a = node.convertToWorldSpace({0, 0});
                   const eng::Vec2 b = node.convertToWorldSpace({size.width, size.height});
                   const eng::Vec2 centre = node.convertToWorldSpace({size.width / 2, size.height / 2});
                   const bool someSize = std::abs(b.x - a.x) > 1.f && std::abs(b.y - a.y) > 1.f;
                   const bool onScreen = centre.x >= 0 && centre.x <= design.width && centre.y >= 0 &&
                                         centre.y <= design.height;
                   if (!someSize || !onScreen || seen++ < nth) return false;
                   gFound = centre;
                   return true;
               })
               ? 1
               : 0;
}

// A photo of the look (the same picture as --photo-at) into the page's file system at `file`, as
// PNG: 1 when written, 0 (with a log line) when the play scene is not running or it cannot be.
EMSCRIPTEN_KEEPALIVE int rl_web_photo(const char* file) {
    if (!eng::Engine::instance() || !file) return 0;
    Makeup_Dressup_View* view = nullptr;
    if (eng::Scene* scene = eng::director().getRunningScene())
        for (const auto& child : scene->getChildren())
            if ((view = dynamic_cast<Makeup_Dressup_View*>(child.get()))) break;
    if (!view) {
        eng::log("web: no styled model on screen for a photo");
        return 0;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    if (!view->lookPhoto(rgba, w, h) || !eng::writePng(file, rgba, w, h, &why)) {
        eng::log("web: the photo of the look could not be made%s%s", why.empty() ? "" : ": ", why.c_str());
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE float rl_web_found_x() {
    return gFound.x;
}

EMSCRIPTEN_KEEPALIVE float rl_web_found_y() {
    return gFound.y;
}

}  // extern "C"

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
    page.gl = std::make_unique<eng::GlRenderer>();
    if (!page.gl->ok()) {
        eng::log("web: the renderer cannot start on WebGL");
        rlPageFatal("This game could not start its drawing on this browser's WebGL.");
        return 0;
    }
    page.platform.setRenderer(page.gl.get());

    eng::EngineConfig config;
    config.assetPaths = {"/assets"};
    config.storePath = "rougeline";  // the localStorage name of the saved progress
    config.seed = settings.seed;
    config.renderer = page.platform.renderer();
    config.audio = page.platform.audio();
    page.engine = std::make_unique<eng::Engine>(config);
    eng::Engine& engine = *page.engine;
    // The page's trace hears the sound calls as they come; nothing reads the log.
    engine.audio.setRecording(false);
    engine.director.setView(true);
    installHostJava(settings.java);
    // Nor does anything read the Java side's call log (a few megabytes at its limit).
    eng::hostJavaGate().setRecording(false);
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
    // The placeholders follow the simulated Java side every step (its clock is the shared step's).
    hooks.afterStep = [ads](double gameTime) { ads->update(gameTime); };
    hooks.overlay = [ads, &engine] { ads->render(engine.director.getWinSize()); };
    hooks.firstFrame = [] { pageLine("first-frame at %.2f", eng::director().getTotalTime()); };
    // The game ended (YES in the exit popup): its sound stops with it; the page shows its card.
    hooks.ended = [&engine] {
        engine.audio.stopBackgroundMusic();
        engine.audio.stopAllEffects();
        engine.audio.pauseAll();
        pageLine("stopped");
    };
    page.runner = std::make_unique<eng::WebRunner>(page.app, page.platform, engine, hooks);
    if (!page.runner->start()) rlPageFatal("The game could not start.");
    return 0;
}
