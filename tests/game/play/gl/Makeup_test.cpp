// Painting as the player sees it: the play scene drawn by the GLES 2 renderer, offscreen (the
// headless pictures, on three screen shapes) and in a real window under a private X server, frames
// read back. A stroke shows the new makeup under it and the old beside it; every makeup category
// changes the face where it should and leaves the rest.
//
// With ROUGELINE_SHOT_DIR set, the frames are also written there as PNG pictures.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "harness/desktop/Pixels.h"
#include "harness/desktop/XvfbServer.h"
#include "harness/game/MakeupTest.h"

using desktop_test::near;
using desktop_test::pixel;
using desktop_test::Rgba;

namespace {

// Where the frames are drawn: SDL's offscreen driver (the headless pictures) or a real window
// under a private X server. Frames are drawn only when a test looks at one; the paint canvas is
// drawn into as the game goes.
struct Offscreen {
    static constexpr bool kWindow = false;
    static constexpr eng::Size kFrame{640, 1136};
    static constexpr const char* kShotPrefix = "headless-";
};
struct OffscreenTall {
    static constexpr bool kWindow = false;
    static constexpr eng::Size kFrame{1080, 2400};
    static constexpr const char* kShotPrefix = "headless-1080x2400-";
};
struct OffscreenWide {
    static constexpr bool kWindow = false;
    static constexpr eng::Size kFrame{768, 1024};
    static constexpr const char* kShotPrefix = "headless-768x1024-";
};
struct Window {
    static constexpr bool kWindow = true;
    static constexpr eng::Size kFrame{540, 960};
    static constexpr const char* kShotPrefix = "window-";
};

// One private X server for the window runs of this program, started when first needed.
bool Have_Display() {
    static desktop_test::XvfbServer server;
    return server.running();
}

struct GlStage {
    GlStage(bool window, eng::Size frame) {
        if (window && !Have_Display()) return;
        eng::SdlOptions o;
        o.frame = frame;
        o.offscreen = !window;
        o.vsync = false;
        o.sound = false;
        if (!platform.open(o)) return;
        gl = std::make_unique<eng::GlRenderer>();
        if (!gl->ok()) return;
        gl->setDesignSize({640, 1136});
        platform.setRenderer(gl.get());
        onDemand = std::make_unique<eng::OnDemandRenderer>(*gl);
        onDemand->setDrawing(false);
    }
    ~GlStage() { platform.setRenderer(nullptr); }
    eng::SdlPlatform platform;
    std::unique_ptr<eng::GlRenderer> gl;
    std::unique_ptr<eng::OnDemandRenderer> onDemand;
};

eng::test::HarnessOptions Drawn_By(GlStage& stage, eng::Size frame) {
    eng::test::HarnessOptions o;
    o.frame = frame;
    o.renderer = stage.onDemand.get();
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

template <class Where>
class PaintOnScreen : protected GlStage, public MakeupTest {
protected:
    PaintOnScreen() : GlStage(Where::kWindow, Where::kFrame), MakeupTest(Drawn_By(*this, Where::kFrame)) {}

    void SetUp() override {
        if (!onDemand)
            GTEST_SKIP() << (Where::kWindow ? "no window under Xvfb" : "no offscreen OpenGL ES context");
    }
    void TearDown() override {
        // The scenes go before the renderer that holds their textures.
        h.director().reset();
    }

    // Draws the next frame, shows it (in the window) and reads it back.
    Frame Read(const std::string& shotName = "") {
        platform.pollEvents();
        onDemand->setDrawing(true);
        h.frames(1);
        onDemand->setDrawing(false);
        platform.present();
        Frame f;
        EXPECT_TRUE(gl->readFrame(f.rgba, f.w, f.h));
        if (const char* dir = std::getenv("ROUGELINE_SHOT_DIR"); dir && *dir && !shotName.empty())
            eng::writePng(std::string(dir) + "/" + Where::kShotPrefix + shotName + ".png", f.rgba, f.w, f.h);
        return f;
    }
};

using Screens = ::testing::Types<Offscreen, OffscreenTall, OffscreenWide, Window>;
TYPED_TEST_SUITE(PaintOnScreen, Screens);

}  // namespace

TYPED_TEST(PaintOnScreen, AHalfPaintedLipsStrokeShowsTheNewColourUnderItAndTheOldBesideIt) {
    this->OpenMakeup();
    this->Prepare(2, 3);
    const Frame before = this->Read("lips-before");
    // Scrub over the left half of the lips only.
    this->PickUpTool();
    for (float y : {398.f, 410.f, 422.f}) this->PaintThrough({{250, y}, {275, y}, {300, y}, {318, y}});
    this->LetGo();
    this->h.advance(0.5);
    const Frame half = this->Read("lips-half-painted");
    // Committed by the next category: the new lips everywhere.
    this->ChooseCategory(1);
    const Frame after = this->Read("lips-committed");

    // Points of the lips in the scene's space, seen where the (banner-squeezed) scene shows them.
    const eng::Vec2 painted = this->view->convertToWorldSpace({290, 412});
    const eng::Vec2 unpainted = this->view->convertToWorldSpace({368, 412});
    EXPECT_TRUE(Differs(before.at(painted), after.at(painted))) << "the two lip colours differ here";
    EXPECT_TRUE(Differs(before.at(unpainted), after.at(unpainted))) << "and here";
    EXPECT_TRUE(near(half.at(painted), after.at(painted), 12)) << "new colour under the stroke";
    EXPECT_TRUE(near(half.at(unpainted), before.at(unpainted), 12)) << "old colour beside it";
}

namespace {

// How many pixels of the square of half side `r` around `at` differ between two frames.
int Changed(const Frame& a, const Frame& b, eng::Vec2 at, float r) {
    int n = 0;
    for (float y = at.y - r; y <= at.y + r; y += 2.f)
        for (float x = at.x - r; x <= at.x + r; x += 2.f) n += Differs(a.at({x, y}), b.at({x, y}));
    return n;
}

struct Step {
    int category, item;
    const char* name;
    eng::Vec2 feature;  // where this makeup shows, in the scene's space
};

// Hair, lips, eyeballs, blush, eyelash, eye shadow, eyebrow: the panel's order.
const Step kSteps[] = {
    {1, 5, "hair", {470, 860}},    {2, 2, "lips", {331, 410}},    {3, 4, "eyeball", {223, 606}},
    {4, 3, "blush", {200, 515}},   {5, 6, "eyelash", {224, 628}}, {6, 5, "eye-shadow", {224, 632}},
    {7, 3, "eyebrow", {209, 686}},
};

}  // namespace

TYPED_TEST(PaintOnScreen, EveryMakeupCategoryChangesItsPartOfTheFaceAndLeavesTheRest) {
    this->OpenMakeup();
    this->SwitchPhase();
    Frame last = this->Read("face-0-start");
    for (size_t k = 0; k < std::size(kSteps); ++k) {
        const Step& s = kSteps[k];
        SCOPED_TRACE(s.name);
        if (s.category != 1) this->ChooseCategory(s.category);
        this->ChooseItem(s.item);
        if (s.category != 1 && s.category != 3) {
            // Scrub over every paint area of the category, then let go and commit.
            this->PickUpTool();
            for (int a = 1; a <= Makeup_Dressup_View::kPaintAreas; ++a) {
                if (this->view->Paint_Area[a]->getPositionX() > 10000.f) break;
                const eng::Vec2 c = this->Area(a);
                this->PaintThrough({c + eng::Vec2(-24, -14), c + eng::Vec2(24, -14), c + eng::Vec2(24, 0),
                                    c + eng::Vec2(-24, 0), c + eng::Vec2(-24, 14), c + eng::Vec2(24, 14)});
            }
            this->LetGo();
            this->h.advance(0.3);
            this->ChooseCategory(s.category == 7 ? 1 : 3);
            this->h.advance(3.0);  // the sparkles are gone
        }
        const Frame now = this->Read(std::string("face-") + std::to_string(k + 1) + "-" + s.name);
        EXPECT_GT(Changed(last, now, this->view->convertToWorldSpace(s.feature), 12.f), 10)
            << "the new makeup shows";
        // What earlier steps put on stays (the two eye categories share their place).
        for (size_t j = 0; j < k; ++j) {
            if ((s.category == 5 || s.category == 6) && (kSteps[j].category == 5 || kSteps[j].category == 6))
                continue;
            EXPECT_LE(Changed(last, now, this->view->convertToWorldSpace(kSteps[j].feature), 6.f), 2)
                << kSteps[j].name;
        }
        last = now;
    }
}
