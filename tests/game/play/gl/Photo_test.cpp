// The photo of the look through the real GLES 2 renderer on an offscreen context: the whole model
// on a transparent background at the close view's scale, showing what it wears, and the scene left
// exactly as it was, in the far and in the close view.
#include <memory>

#include "harness/desktop/GlTestContext.h"
#include "harness/game/PlayTest.h"

namespace {

// One offscreen context and renderer for the whole test program.
eng::Renderer* sharedRenderer() {
    static desktop_test::GlContext context(640, 1136);
    static std::unique_ptr<eng::GlRenderer> renderer = [] {
        std::unique_ptr<eng::GlRenderer> gl;
        if (context.ok()) {
            gl = std::make_unique<eng::GlRenderer>();
            gl->setDesignSize({640, 1136});
            gl->setFrameSize(640, 1136);
        }
        return gl;
    }();
    return renderer.get();
}

eng::test::HarnessOptions withRenderer() {
    eng::test::HarnessOptions o;
    o.renderer = sharedRenderer();
    return o;
}

// What a photo must not change: the model layer and every picture in it.
struct LayerState {
    eng::Vec2 position;
    float scale;
    uint8_t opacity;
    bool visible;
    std::vector<bool> children;
    bool operator==(const LayerState&) const = default;
};

LayerState stateOf(const eng::Node* layer) {
    LayerState s{layer->getPosition(), layer->getScale(), layer->getOpacity(), layer->isVisible(), {}};
    for (const auto& c : layer->getChildren()) s.children.push_back(c->isVisible());
    return s;
}

uint8_t alphaAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
}

}  // namespace

class PhotoTest : public PlayTest {
protected:
    PhotoTest() : PlayTest(withRenderer()) {}
    void SetUp() override {
        if (!sharedRenderer()) GTEST_SKIP() << "no offscreen OpenGL ES context here";
    }
};

TEST_F(PhotoTest, TheWholeModelOnATransparentBackgroundAndTheSceneUntouched) {
    struct Case {
        const char* name;
        bool closeView;
    };
    for (const Case& c : {Case{"far view", false}, Case{"dress-up close view", true}}) {
        SCOPED_TRACE(c.name);
        Open(1, true);
        if (c.closeView) {
            view->Character_Layer->setName("OUT");
            view->Dressup_Zoom();
            h.advance(1.0);
        }
        const LayerState before = stateOf(view->Character_Layer);
        std::vector<uint8_t> rgba;
        int w = 0, h2 = 0;
        ASSERT_TRUE(view->lookPhoto(rgba, w, h2));
        EXPECT_EQ(stateOf(view->Character_Layer), before);
        // A standing figure at one unit a pixel: far taller than wide, and over 3000 pixels tall.
        EXPECT_GT(h2, 3000);
        EXPECT_GT(h2, 2 * w);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(w) * h2 * 4);
        // Nothing behind the model; the model itself is solid down its middle.
        EXPECT_EQ(alphaAt(rgba, w, 0, 0), 0);
        EXPECT_EQ(alphaAt(rgba, w, w - 1, 0), 0);
        int opaque = 0;
        for (int y = 0; y < h2; y += 16) opaque += alphaAt(rgba, w, w / 2, y) == 255;
        EXPECT_GT(opaque, h2 / 16 / 2);
    }
}

TEST_F(PhotoTest, ThePhotoShowsWhatTheModelWears) {
    Open(1, true);
    std::vector<uint8_t> first, second;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(view->lookPhoto(first, w1, h1));
    view->Dress_Category = 1;
    view->Dress_Selected[1] = 4;
    view->Apply_Dressup_Item();
    h.advance(1.0);
    ASSERT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_4.png");
    ASSERT_TRUE(view->lookPhoto(second, w2, h2));
    ASSERT_EQ(w1, w2);
    ASSERT_EQ(h1, h2);
    EXPECT_NE(first, second);
}
