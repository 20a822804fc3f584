// The guided game's shade as the player sees it: the play scene drawn by the GLES 2 renderer on
// an offscreen GL context, each frame drawn twice from the same state (shade shown, shade hidden)
// and compared pixel by pixel. The shade darkens everything beneath it by its 62 % on every screen
// shape, the panels at z 6 and 8 among them, and leaves the tutorial button above it untouched.
//
// Picture viewers may stretch the levels of a dark picture, so a uniformly dimmed screenshot can
// look undimmed: judge the dimming by pixel values, as here.
//
// With ROUGELINE_SHOT_DIR set, the frames are also written there as PNG pictures.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "effects/Hand_Indication.h"
#include "engine/runtime/FrameLoop.h"
#include "harness/desktop/GlTestContext.h"
#include "harness/game/PlayTest.h"

using desktop_test::near;
using desktop_test::pixel;
using desktop_test::Rgba;

namespace {

// "Black_Screen.png" is black at alpha 158: what stays of the colour beneath it.
constexpr float kShadeKeeps = 1.f - 158.f / 255.f;

// The GL context and renderer exist before the harness that draws with them.
struct GlStage {
    GlStage(int w, int h) : context(w, h) {
        if (!context.ok()) return;
        renderer = std::make_unique<eng::GlRenderer>();
        renderer->setDesignSize({640, 1136});
        renderer->setFrameSize(w, h);
    }
    desktop_test::GlContext context;
    std::unique_ptr<eng::GlRenderer> renderer;
};

eng::test::HarnessOptions Drawn_By(GlStage& stage, eng::Size frame) {
    eng::test::HarnessOptions o;
    o.frame = frame;
    o.renderer = stage.renderer && stage.renderer->ok() ? stage.renderer.get() : nullptr;
    return o;
}

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// A node's content box on screen, in frame pixels (x right, y down), grown by one pixel.
struct PixelBox {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

PixelBox BoxOf(const eng::Node* node, const Frame& f) {
    const eng::Affine2D m = node->getNodeToWorldTransform();
    const eng::Size s = node->getContentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (eng::Vec2 c :
         {eng::Vec2{0, 0}, eng::Vec2{s.width, 0}, eng::Vec2{0, s.height}, eng::Vec2{s.width, s.height}}) {
        const eng::Vec2 p = m.apply(c);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float sx = f.w / 640.f, sy = f.h / 1136.f;
    return {static_cast<int>(minX * sx) - 1, static_cast<int>((1136.f - maxY) * sy) - 1,
            static_cast<int>(maxX * sx) + 1, static_cast<int>((1136.f - minY) * sy) + 1};
}

class ShadeOnScreen : protected GlStage, public PlayTest {
protected:
    explicit ShadeOnScreen(eng::Size frame)
        : GlStage(int(frame.width), int(frame.height)), PlayTest(Drawn_By(*this, frame)) {}

    void SetUp() override {
        if (!renderer || !renderer->ok()) GTEST_SKIP() << "no offscreen OpenGL ES context";
    }
    void TearDown() override {
        // The scenes go before the renderer that holds their textures.
        h.director().reset();
    }

    // The current state drawn once more, without stepping the game.
    Frame Draw(const std::string& shotName) {
        h.director().buildDrawList();
        renderer->renderFrame(h.director().getDrawList());
        Frame f;
        EXPECT_TRUE(renderer->readFrame(f.rgba, f.w, f.h));
        if (const char* dir = std::getenv("ROUGELINE_SHOT_DIR"); dir && *dir)
            eng::writePng(std::string(dir) + "/" + shotName + ".png", f.rgba, f.w, f.h);
        return f;
    }

    // Opens the guided game and checks its shade against the same frame without it.
    void ExpectTheShadeDimsAllButTheTutorialButton(const std::string& shotName) {
        Open(1, false);
        ASSERT_TRUE(view->Hint_Shade->isVisible());
        ASSERT_EQ(view->Hint_Shade->getDisplayedOpacity(), 255);
        ASSERT_TRUE(view->Hint_Dress_Button->isVisible()) << "the tutorial button shows by now";
        // The hand moves on its own; only the shade and the button are looked at here.
        if (MDV_Hand) MDV_Hand->setVisible(false);

        const Frame shaded = Draw(shotName + "-shaded");
        view->Hint_Shade->setVisible(false);
        const Frame plain = Draw(shotName + "-plain");
        view->Hint_Shade->setVisible(true);
        ASSERT_EQ(shaded.rgba.size(), plain.rgba.size());

        const PixelBox button = BoxOf(view->Hint_Dress_Button, shaded);
        long undimmed = 0;
        std::ostringstream first;
        for (int y = 0; y < shaded.h; ++y)
            for (int x = 0; x < shaded.w; ++x) {
                if (button.contains(x, y)) continue;
                const Rgba got = pixel(shaded.rgba, shaded.w, x, y);
                const Rgba under = pixel(plain.rgba, plain.w, x, y);
                const Rgba want{static_cast<int>(under.r * kShadeKeeps + 0.5f),
                                static_cast<int>(under.g * kShadeKeeps + 0.5f),
                                static_cast<int>(under.b * kShadeKeeps + 0.5f), 255};
                if (near(got, want, 2)) continue;
                if (undimmed++ < 3) first << " (" << x << ", " << y << "): " << got << " over " << under;
            }
        EXPECT_EQ(undimmed, 0) << "pixels not dimmed by the shade, first:" << first.str();

        // Above the shade the tutorial button shows as it is.
        const int cx = (button.x0 + button.x1) / 2, cy = (button.y0 + button.y1) / 2;
        EXPECT_TRUE(near(pixel(shaded.rgba, shaded.w, cx, cy), pixel(plain.rgba, plain.w, cx, cy), 2));
    }
};

class ShadeOnPhone : public ShadeOnScreen {
protected:
    ShadeOnPhone() : ShadeOnScreen({640, 1136}) {}
};
class ShadeOnTallPhone : public ShadeOnScreen {
protected:
    ShadeOnTallPhone() : ShadeOnScreen({1080, 2400}) {}
};
class ShadeOnTablet : public ShadeOnScreen {
protected:
    ShadeOnTablet() : ShadeOnScreen({768, 1024}) {}
};

}  // namespace

TEST_F(ShadeOnPhone, TheGuidedShadeDimsEverythingButTheTutorialButton) {
    ExpectTheShadeDimsAllButTheTutorialButton("guided-shade-640x1136");
}

TEST_F(ShadeOnTallPhone, TheGuidedShadeDimsEverythingButTheTutorialButton) {
    ExpectTheShadeDimsAllButTheTutorialButton("guided-shade-1080x2400");
}

TEST_F(ShadeOnTablet, TheGuidedShadeDimsEverythingButTheTutorialButton) {
    ExpectTheShadeDimsAllButTheTutorialButton("guided-shade-768x1024");
}
