// Painting as the player sees it: the play scene drawn by the GLES 2 renderer on an offscreen
// GL context, frames read back. A stroke shows the new makeup under it and the old beside it;
// every makeup category changes the face where it should.
//
// With ROUGELINE_SHOT_DIR set, the frames are also written there as PNG pictures.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/FrameLoop.h"
#include "harness/desktop/GlTestContext.h"
#include "harness/game/MakeupTest.h"

using desktop_test::near;
using desktop_test::pixel;
using desktop_test::Rgba;

namespace {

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

// A frame read back from the renderer, looked at in design coordinates.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Rgba at(eng::Vec2 p) const {
        const int px = std::clamp(static_cast<int>(p.x * w / 640.f), 0, w - 1);
        const int py = std::clamp(static_cast<int>((1136.f - p.y) * h / 1136.f), 0, h - 1);
        return pixel(rgba, w, px, py);
    }
};

bool Differs(Rgba a, Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
}

class PaintOnScreen : protected GlStage, public MakeupTest {
protected:
    explicit PaintOnScreen(eng::Size frame = {640, 1136})
        : GlStage(int(frame.width), int(frame.height)), MakeupTest(Drawn_By(*this, frame)) {}

    void SetUp() override {
        if (!renderer || !renderer->ok()) GTEST_SKIP() << "no offscreen OpenGL ES context";
    }
    void TearDown() override {
        // The scenes go before the renderer that holds their textures.
        h.director().reset();
    }

    Frame Read(const std::string& shotName = "") {
        Frame f;
        EXPECT_TRUE(renderer->readFrame(f.rgba, f.w, f.h));
        if (const char* dir = std::getenv("ROUGELINE_SHOT_DIR"); dir && *dir && !shotName.empty())
            eng::writePng(std::string(dir) + "/" + shotName + ".png", f.rgba, f.w, f.h);
        return f;
    }
};

}  // namespace

TEST_F(PaintOnScreen, AHalfPaintedLipsStrokeShowsTheNewColourUnderItAndTheOldBesideIt) {
    OpenMakeup();
    Prepare(2, 3);
    const Frame before = Read("lips-before");
    // Scrub over the left half of the lips only.
    PickUpTool();
    for (float y : {398.f, 410.f, 422.f}) PaintThrough({{250, y}, {275, y}, {300, y}, {318, y}});
    LetGo();
    h.advance(0.5);
    const Frame half = Read("lips-half-painted");
    // Committed by the next category: the new lips everywhere.
    ChooseCategory(1);
    const Frame after = Read("lips-committed");

    // Points of the lips in the scene's space, seen where the (banner-squeezed) scene shows them.
    const eng::Vec2 painted = view->convertToWorldSpace({290, 412});
    const eng::Vec2 unpainted = view->convertToWorldSpace({368, 412});
    EXPECT_TRUE(Differs(before.at(painted), after.at(painted))) << "the two lip colours differ here";
    EXPECT_TRUE(Differs(before.at(unpainted), after.at(unpainted))) << "and here";
    EXPECT_TRUE(near(half.at(painted), after.at(painted), 12)) << "new colour under the stroke";
    EXPECT_TRUE(near(half.at(unpainted), before.at(unpainted), 12)) << "old colour beside it";
}
