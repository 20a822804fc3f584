// The real window under a private virtual X server: small scenes of real engine nodes drawn by
// the GLES 2 renderer, screenshots read back from disk, and the window's input and lifecycle.
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/desktop/GlTestContext.h"
#include "harness/desktop/XvfbServer.h"

using namespace eng;
using namespace desktop_test;
namespace fs = std::filesystem;

namespace {

// Opens an SDL window on a virtual X server shared by the whole test program, runs a small
// application in it and checks the pixels, events and clocks that result. A test fills in the
// application's build function and calls run(), which creates the platform, the renderer and the
// engine in that order and then drives the frame loop. A per-frame hook moves nodes or pushes SDL
// events, which take effect in the next frame. The scene and engine are gone when run() returns,
// so tests look at screenshot files, copied values and the fixture's fields.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The two scales are nearly but not quite the same: 540 / 640 is 0.844 and 960 / 1136 is 0.845.
// Conversions therefore treat each axis on its own.
constexpr int kFrameW = 540, kFrameH = 960;

// Null until the environment's SetUp() and again after its TearDown(). The fixture checks it
// before using it.
XvfbServer* g_xvfb = nullptr;

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override { g_xvfb = new XvfbServer(); }
    void TearDown() override {
        delete g_xvfb;
        g_xvfb = nullptr;
    }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

// Builds one scene at launch, and answers background/foreground like the game does.
class SceneApp : public Application {
public:
    // Called during launch, before the scene is run. Its lambdas usually hold references to a
    // test's locals, which must outlive the run.
    std::function<void(Scene&)> build;
    int backgrounds = 0, foregrounds = 0;
    bool applicationDidFinishLaunching() override {
        director().setDesignResolutionSize(640, 1136);
        Ref<Scene> scene = Scene::create();
        if (build) build(*scene);
        director().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // Freezes the game clock while the loop keeps turning. The minimising test measures
        // exactly this gap.
        director().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        director().startAnimation();
    }
};

struct Shot {
    // Both stay 0 and the pixels stay empty if the file could not be loaded. at() needs a loaded
    // picture, because its clamp range is not valid for a size of 0.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The pixel under a design point (exact fit of 640 × 1136 onto the frame).
    Rgba at(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x * w / 640.f), 0, w - 1);
        // Design y grows upwards and picture rows grow downwards, hence the subtraction. Design
        // point (320, 568) falls on pixel (270, 480) of a 540 × 960 shot.
        const int py = std::clamp(static_cast<int>((1136.f - y) * h / 1136.f), 0, h - 1);
        return pixel(rgba, w, px, py);
    }
};

Shot loadPng(const std::string& file) {
    Shot s;
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes
    // per pixel. n receives the file's own channel count.
    if (unsigned char* data = stbi_load(file.c_str(), &s.w, &s.h, &n, 4)) {
        s.rgba.assign(data, data + static_cast<size_t>(s.w) * s.h * 4);
        stbi_image_free(data);
    }
    return s;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves SetUp() before dir_ is set, and the test body does not run.
        // TearDown() still does, which is why it checks for an empty path.
        if (!g_xvfb || !g_xvfb->running()) GTEST_SKIP() << "Xvfb could not be started";
        // The process id and the test name keep tests that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("rougeline_window_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Fixture pictures: top half red / bottom half blue, solid colours, a round brush.
        picture("updown.png", 40, 40, [](int, int y) {
            return y < 20 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
        });
        picture("green.png", 8, 8, [](int, int) { return Color4B{0, 255, 0, 255}; });
        picture("red.png", 8, 8, [](int, int) { return Color4B{255, 0, 0, 255}; });
        picture("grey.png", 8, 8, [](int, int) { return Color4B{128, 128, 128, 255}; });
        picture("brush.png", 32, 32, [](int x, int y) {
            // The centre of a 32-pixel picture lies between pixels 15 and 16, at 15.5. The disc
            // has a radius of 15 and a hard edge: each pixel is either opaque or fully clear.
            const float dx = x - 15.5f, dy = y - 15.5f;
            return dx * dx + dy * dy < 15.f * 15.f ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
        });
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // Calls f for each pixel, top row first, so y < 20 in the red and blue picture is its upper
    // half.
    void picture(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& f) {
        std::vector<uint8_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color4B c = f(x, y);
                px.insert(px.end(), {c.r, c.g, c.b, c.a});
            }
        ASSERT_TRUE(writePng((dir_ / name).string(), px, w, h));
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Opens the window, runs `app` for `seconds` of game time with screenshots; `perFrame`
    // sees each frame (and may push SDL events for the next one).
    void run(SceneApp& app, double seconds, std::vector<std::pair<double, std::string>> shots,
             std::function<void(SdlPlatform&, uint64_t)> perFrame = {}, Size maxWindow = {0, 0}) {
        SdlOptions o;
        o.frame = {kFrameW, kFrameH};
        o.vsync = false;  // tests need not wait for the display
        o.sound = false;
        o.maxWindow = maxWindow;
        // Order matters: the engine, made last, is destroyed first, then the renderer while its GL
        // context still exists, and the window last.
        SdlPlatform platform;
        ASSERT_TRUE(platform.open(o)) << SDL_GetError();
        // The caller wires the renderer in, once the platform's GL context is current.
        GlRenderer gl;
        ASSERT_TRUE(gl.ok());
        platform.setRenderer(&gl);
        window_ = platform.windowSize();
        EngineConfig config;
        config.assetPaths = {dir_.string()};
        // Reads back the renderer set a few lines above, so setRenderer() has to come before this.
        config.renderer = platform.renderer();
        Engine engine(config);
        RunOptions run;
        run.seconds = seconds;
        run.screenshots = std::move(shots);
        RunHooks inner;
        inner.afterFrame = [&](double, uint64_t frame) {
            if (perFrame) perFrame(platform, frame);
            // Copied on every frame because the engine is a local here, and tests check its clock
            // after it is gone.
            frames_ = frame;
            gameTime_ = engine.director.getTotalTime();
            return true;
        };
        FrameHooks hooks;
        hooks.present = [&] { platform.present(); };
        if (onEngine_) onEngine_(engine);
        EXPECT_EQ(runFrameLoop(app, platform, engine, run, hooks, inner), 0);
    }

    fs::path dir_;
    Size window_;
    uint64_t frames_ = 0;
    double gameTime_ = 0.0;
    std::function<void(Engine&)> onEngine_;
};

Sprite* addSprite(Node& parent, const std::string& file, Vec2 pos, float sx, float sy, float rotation = 0.f) {
    // The parent keeps the node, and the pointer returned is valid as long as the node stays in
    // the scene.
    Sprite* s = parent.addChild(Sprite::create(file));
    s->setPosition(pos);
    s->setScale(sx, sy);
    s->setRotation(rotation);
    return s;
}

TEST_F(WindowTest, ASpriteRotatedByMinus180IsDrawnUpsideDown) {
    SceneApp app;
    app.build = [&](Scene& scene) {
        // Forty pixels at scale 5 make 200 units, so both sprites span y 468 to 668. The sample
        // points at 650 and 490 lie well inside the upper and lower halves.
        addSprite(scene, "updown.png", {160, 568}, 5, 5);
        addSprite(scene, "updown.png", {480, 568}, 5, 5, -180.f);
    };
    run(app, 0.2, {{0.1, file("shot.png")}});
    const Shot s = loadPng(file("shot.png"));
    ASSERT_EQ(s.w, kFrameW);
    ASSERT_EQ(s.h, kFrameH);
    EXPECT_TRUE(near(s.at(160, 650), {255, 0, 0, 255})) << "upright: red on top";
    EXPECT_TRUE(near(s.at(160, 490), {0, 0, 255, 255}));
    EXPECT_TRUE(near(s.at(480, 650), {0, 0, 255, 255})) << "turned: blue on top";
    EXPECT_TRUE(near(s.at(480, 490), {255, 0, 0, 255}));
}

TEST_F(WindowTest, AnErasedCanvasStrokeIsTransparentWhileTheSnapshotStaysBesideIt) {
    SceneApp app;
    Canvas* canvas = nullptr;
    app.build = [&](Scene& scene) {
        // 8 × 80 = 640 and 8 × 142 = 1136, so the small picture covers the full design area. The
        // snapshot below is scaled the same way.
        addSprite(scene, "red.png", {320, 568}, 80, 142);  // what lies beneath the canvas
        canvas = scene.addChild(Canvas::create(640, 1136));
        canvas->setPosition(320, 568);
        // The snapshot fills the canvas; then one erase stroke through the middle.
        // Drawn at once by end(): the brushes need not outlive this.
        Ref<Sprite> snapshot = Sprite::create("green.png");
        snapshot->setPosition(320, 568);
        snapshot->setScale(80, 142);
        Ref<Sprite> brush = Sprite::create("brush.png");
        // With this blend the brush takes away what the canvas holds instead of painting over it,
        // so opaque brush pixels leave alpha 0 behind.
        brush->setBlendFunc(BlendFunc::erase());
        brush->setScale(3);
        canvas->begin();
        canvas->drawNode(snapshot.get());
        // Thirteen stamps, 20 units apart. At scale 3 the disc is about 90 units across, so they
        // overlap into one unbroken band around y 568.
        for (float x = 200; x <= 440; x += 20) {
            brush->setPosition(x, 568);
            canvas->drawNode(brush.get());
        }
        canvas->end();
    };
    std::vector<uint8_t> texels;
    bool read = false;
    run(app, 0.5, {{0.45, file("shot.png")}}, [&](SdlPlatform& p, uint64_t frame) {
        // Read from inside the run, while the canvas and the GL context still exist. The strokes
        // were drawn once at launch, so by frame 20 the texture has had to keep them on its own.
        if (frame == 20) read = p.glRenderer()->readTexture(*canvas->getTexture(), texels);
    });
    ASSERT_TRUE(read);
    // The texels are laid out top row first, so design y is turned into 1136 - y. The point at y
    // 800 is far above the band and keeps the snapshot's green.
    EXPECT_EQ(pixel(texels, 640, 320, 1136 - 568).a, 0) << "under the stroke";
    EXPECT_TRUE(near(pixel(texels, 640, 320, 1136 - 800), {0, 255, 0, 255})) << "beside the stroke";
    const Shot s = loadPng(file("shot.png"));
    EXPECT_TRUE(near(s.at(320, 568), {255, 0, 0, 255})) << "the stroke shows what lies beneath";
    EXPECT_TRUE(near(s.at(320, 800), {0, 255, 0, 255})) << "the snapshot persists across frames";
}

TEST_F(WindowTest, ALabelsOutlineIsDrawn) {
    SceneApp app;
    Rect outlinedBox, plainBox;  // the labels live only as long as the run
    app.build = [&](Scene& scene) {
        addSprite(scene, "grey.png", {320, 568}, 80, 142);
        Label* outlined = scene.addChild(Label::createWithTTF("Rouge", kFont, 90));
        outlined->enableOutline(Color4B::black(), 5);
        outlined->setPosition(320, 800);
        // Taken after the position is set, and copied, so the box is in design coordinates and can
        // still be used after the label is gone.
        outlinedBox = outlined->getBoundingBox();
        Label* plain = scene.addChild(Label::createWithTTF("Rouge", kFont, 90));
        plain->setPosition(320, 400);
        plainBox = plain->getBoundingBox();
    };
    run(app, 0.2, {{0.1, file("shot.png")}});
    const Shot s = loadPng(file("shot.png"));
    // Dark pixels exist only where an outline is drawn: white text over grey is never dark.
    auto darkIn = [&](const Rect& box, int& white) {
        int dark = 0;
        white = 0;
        // Steps one design unit at a time, a little more than 0.84 of a pixel, so some pixels are
        // counted twice. The limit of 300 below is therefore a floor and not an exact area.
        for (float y = box.getMinY(); y < box.getMaxY(); y += 1.f)
            for (float x = box.getMinX(); x < box.getMaxX(); x += 1.f) {
                const Rgba c = s.at(x, y);
                // White text blended with the grey of 128 gives values from 128 up, far from 40,
                // so smooth glyph edges cannot pass for outline.
                if (c.r < 40 && c.g < 40 && c.b < 40) ++dark;
                if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
            }
        return dark;
    };
    int whiteOutlined = 0, whitePlain = 0;
    EXPECT_GT(darkIn(outlinedBox, whiteOutlined), 300);
    EXPECT_EQ(darkIn(plainBox, whitePlain), 0);
    EXPECT_GT(whiteOutlined, 300) << "the glyphs themselves are white";
    EXPECT_GT(whitePlain, 300);
}

TEST_F(WindowTest, ClicksReachTheGameInDesignCoordinatesThroughTheWindowScale) {
    SceneApp app;
    std::vector<std::pair<int, Vec2>> seen;  // 0 began, 1 moved, 2 ended
    app.build = [&](Scene& scene) {
        auto l = TouchOneByOneListener::create();
        l->onTouchBegan = [&](Touch* t) {
            seen.push_back({0, t->getLocation()});
            // Claims the touch, so that the move and the end that follow come to this listener as
            // well.
            return true;
        };
        l->onTouchMoved = [&](Touch* t) { seen.push_back({1, t->getLocation()}); };
        l->onTouchEnded = [&](Touch* t) { seen.push_back({2, t->getLocation()}); };
        eventDispatcher().addListenerWithSceneGraphPriority(l, &scene);
    };
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // Marks the left button as held, which makes the motion a drag and not a plain hover.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    };
    // The 540 × 960 frame in a window at most 270 × 480: half scale.
    run(app, 0.3, {},
        [&](SdlPlatform&, uint64_t frame) {
            // The window is 270 × 480, so (135, 240) is half way on both axes and becomes (320,
            // 568). Window y runs downwards: (0, 0) becomes (0, 1136) and (270, 480) becomes (640,
            // 0).
            if (frame == 2) mouse(SDL_MOUSEBUTTONDOWN, 135, 240);  // window centre
            if (frame == 3) mouse(SDL_MOUSEMOTION, 0, 0);          // top-left corner
            if (frame == 4) mouse(SDL_MOUSEBUTTONUP, 270, 480);    // bottom-right corner
        },
        {270, 480});
    EXPECT_EQ(window_, Size(270, 480));
    ASSERT_EQ(seen.size(), 3u);
    const std::pair<int, Vec2> want[] = {{0, {320, 568}}, {1, {0, 1136}}, {2, {640, 0}}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].first, want[i].first);
        // One window pixel is 640 / 270, about 2.4 design units, so 1.5 allows for roughly half a
        // pixel of rounding.
        EXPECT_NEAR(seen[i].second.x, want[i].second.x, 1.5f);
        EXPECT_NEAR(seen[i].second.y, want[i].second.y, 1.5f);
    }
}

TEST_F(WindowTest, BackKeysArriveAsKeyCodeSix) {
    SceneApp app;
    std::vector<KeyCode> released;
    app.build = [&](Scene& scene) {
        auto l = KeyboardListener::create();
        l->onKeyReleased = [&](KeyCode k) { released.push_back(k); };
        eventDispatcher().addListenerWithSceneGraphPriority(l, &scene);
    };
    const SDL_Scancode keys[] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_AC_BACK,
                                 SDL_SCANCODE_A};
    run(app, 0.3, {}, [&](SdlPlatform&, uint64_t frame) {
        // Frames 2 to 5 match the four entries of keys, one key per frame, and this keeps the
        // index frame - 2 between 0 and 3.
        if (frame < 2 || frame > 5) return;
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            // Just the scancode is filled in, so the platform has to recognise the key by that and
            // not by its key symbol.
            e.key.keysym.scancode = keys[frame - 2];
            SDL_PushEvent(&e);
        }
    });
    // Four keys are pressed and released, but the letter A adds nothing to the list.
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back, KeyCode::Back}));
}

TEST_F(WindowTest, MinimisingStopsTheFrameLoopAndRestoringRestartsIt) {
    SceneApp app;
    bool stoppedWhileMinimised = false;
    run(app, 1.0, {}, [&](SdlPlatform& p, uint64_t frame) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // Pushed after frame 10 and restored after frame 20, so turns 11 to 20 run with the game
        // stopped: ten turns without game time.
        if (frame == 10) e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        if (frame == 20) {
            // Checked before the restore event is pushed, while the window is still minimised.
            stoppedWhileMinimised = p.isMinimised() && !director().isAnimating();
            e.window.event = SDL_WINDOWEVENT_RESTORED;
        }
        // The event starts out zeroed, which SDL defines as no window event, so on other frames
        // nothing is pushed.
        if (e.window.event) SDL_PushEvent(&e);
    });
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_TRUE(stoppedWhileMinimised);
    // Ten loop turns went by with the game stopped: its clock is that much behind the loop's.
    EXPECT_NEAR(gameTime_, (static_cast<double>(frames_) - 10) / 60.0, 1.5 / 60.0);
}

TEST_F(WindowTest, AFrameWithNothingNewIsNotShownAgainUntilTheWindowNeedsIt) {
    // A still picture, moved after frames 20..29 only; the window is uncovered after frame 40.
    SceneApp app;
    Sprite* moving = nullptr;
    app.build = [&](Scene& scene) { moving = addSprite(scene, "green.png", {320, 568}, 10, 10); };
    std::vector<uint64_t> shown;  // frames shown so far, after each frame
    run(app, 1.0, {}, [&](SdlPlatform& p, uint64_t frame) {
        shown.push_back(p.framesShown());
        // Each of these frames sets a new x, from 340 to 349. The hook runs after the frame's
        // drawing was decided, so the moves of frames 20 to 29 show in frames 21 to 30.
        if (frame >= 20 && frame < 30) moving->setPositionX(320.f + float(frame));
        if (frame == 40) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            SDL_PushEvent(&e);
        }
    });
    // Has to be an ASSERT, because the lookups below go up to frame 42. One second gives about 60
    // entries.
    ASSERT_GE(shown.size(), 50u);
    // The hook runs before the frame's present: at frame k, frames 1..k-1 are done.
    auto at = [&](size_t frame) { return shown[frame - 1]; };
    EXPECT_EQ(at(21), 1u) << "only the first of the still frames";
    EXPECT_EQ(at(31) - at(21), 10u) << "each frame that moved";
    EXPECT_EQ(at(41), at(31));
    // The event pushed after frame 40 is handled in frame 41, and that frame is first counted in
    // the entry for 42.
    EXPECT_EQ(at(42), at(41) + 1) << "once more after the window was uncovered";
    EXPECT_EQ(shown.back(), at(42));
    EXPECT_NEAR(gameTime_, 1.0, 1.5 / 60.0) << "the game clock runs on";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    SceneApp app;
    run(app, 5.0, {}, [](SdlPlatform&, uint64_t frame) {
        if (frame != 12) return;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
    });
    // The close event is pushed after frame 12, and the clock stops at 12 / 60 = 0.2 s of the 5 s
    // asked for. With half a frame of tolerance, a thirteenth frame would fail the test.
    EXPECT_NEAR(gameTime_, 12 / 60.0, 0.5 / 60.0);
}

}  // namespace
