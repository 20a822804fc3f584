// The GLES 2 renderer drawing straight into the window's framebuffer (the context's own surface
// here) against the frame texture it presents with a copy: the same pixels, a swapped buffer
// drawn again when it must be read or shown, and a window of another size still presented.
#include <GLES2/gl2.h>

#include <functional>

#include "engine/core/Math.h"
#include "harness/desktop/GlTestContext.h"

using namespace eng;
using namespace desktop_test;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Rgba R{255, 0, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255};

class WindowDrawTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 568;
    void SetUp() override {
        ctx_ = std::make_unique<GlContext>(kW, kH);
        ASSERT_TRUE(ctx_->ok()) << SDL_GetError();
        gl_ = designRenderer(kW, kH);
        ASSERT_TRUE(gl_->ok());
        // Translucent texels (premultiplied), so blending and filtering both show.
        pic_ = picture(2, 2, {{200, 0, 0, 200}, {0, 120, 0, 120}, {0, 0, 255, 255}, {40, 40, 40, 64}});
    }
    void TearDown() override {
        gl_->textureDestroyed(*pic_);
        gl_.reset();
        ctx_.reset();
    }
    std::vector<uint8_t> read() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(gl_->readFrame(rgba, w, h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return rgba;
    }
    // The window's framebuffer itself, top row first.
    static std::vector<uint8_t> window(int w = kW, int h = kH) {
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint8_t> flipped(rgba.size());
        const size_t row = size_t(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(rgba.begin() + long(row * y), row, flipped.begin() + long(row * (h - 1 - y)));
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
        return flipped;
    }
    // What a swap leaves in the back buffer: anything (here a colour no frame has).
    static void spoilWindow() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1.f, 0.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static int worstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return 256;
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        return worst;
    }
    // A scene of a picture drawn turned and scaled, translucent and clipped draws.
    DrawList busyScene() const {
        DrawList l;
        rect(l, nullptr, {0, 0, 640, 1136}, {30, 60, 90, 255});
        const Vec2 turned[4] = {{120, 200}, {560, 320}, {60, 700}, {500, 820}};
        quad(l, pic_.get(), BlendFunc::alphaPremultiplied(), turned);
        rect(l, nullptr, {100, 500, 300, 400}, {0, 100, 0, 100});
        rect(l, pic_.get(), {0, 900, 640, 236}, kWhite, {BlendFactor::SrcAlpha, BlendFactor::One});
        const Rect clip{50, 50, 200, 200};
        rect(l, nullptr, {0, 0, 640, 1136}, {100, 0, 100, 180}, BlendFunc::alphaPremultiplied(), &clip);
        scenePass(l, 0);
        return l;
    }

    std::unique_ptr<GlContext> ctx_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<Texture> pic_;
};

TEST_F(WindowDrawTest, AFrameDrawnIntoTheWindowIsTheFrameTheCopyShows) {
    DrawList over;
    rect(over, nullptr, {0, 1000, 640, 136}, {250, 250, 250, 250});
    struct Case {
        const char* name;
        std::function<DrawList()> list;
        const DrawList* overlay;
    };
    const Case cases[] = {
        {"a busy scene", [&] { return busyScene(); }, nullptr},
        {"under an overlay", [&] { return busyScene(); }, &over},
        {"a transition",
         [&] {
             DrawList l = busyScene();
             l.scenes.back().transition = TransitionKind::FadeTilesTR;
             l.scenes.back().progress = 0.4f;
             const auto first = uint32_t(l.commands.size());
             rect(l, nullptr, {0, 0, 640, 1136}, kRed);
             scenePass(l, first, TransitionKind::FadeTilesTR, true, 0.4f);
             return l;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawList list = c.list();
        gl_->setWindowSize(kW / 2, kH / 2);  // another size: the frame texture and its copy
        ASSERT_FALSE(gl_->drawsToWindow());
        gl_->renderFrame(list);
        if (c.overlay) gl_->renderOverlay(*c.overlay);
        const std::vector<uint8_t> copied = read();
        gl_->present(kW, kH);
        EXPECT_LE(worstDifference(window(), copied), 1) << "the copy at the frame's own size";

        spoilWindow();
        gl_->setWindowSize(kW, kH);
        ASSERT_TRUE(gl_->drawsToWindow());
        gl_->renderFrame(list);
        if (c.overlay) gl_->renderOverlay(*c.overlay);
        EXPECT_TRUE(gl_->frameChanged()) << "a new target: drawn, not taken for the frame shown";
        EXPECT_EQ(worstDifference(read(), copied), 0);
        EXPECT_EQ(worstDifference(window(), copied), 0) << "in the window with no copy";
        gl_->present(kW, kH);
        EXPECT_EQ(worstDifference(window(), copied), 0) << "present adds nothing";
    }
}

TEST_F(WindowDrawTest, AFrameAlreadyShownIsDrawnAgainOnlyToBeReadOrShownAgain) {
    gl_->setWindowSize(kW, kH);
    const DrawList scene = busyScene();
    DrawList over;
    rect(over, nullptr, {0, 1000, 640, 136}, kWhite);
    gl_->renderFrame(scene);
    gl_->renderOverlay(over);
    const std::vector<uint8_t> shown = read();
    EXPECT_TRUE(near(pixel(shown, kW, kW / 2, 10), W));
    gl_->present(kW, kH);

    // The swap took the frame from the back buffer; the same frame again draws nothing...
    spoilWindow();
    gl_->renderFrame(scene);
    gl_->renderOverlay(over);
    EXPECT_FALSE(gl_->frameChanged());
    EXPECT_TRUE(near(pixel(window(), kW, kW / 2, kH / 2), Rgba{255, 0, 255, 255})) << "no GL drawing";
    // ...until it is read: drawn again, overlay and all, and shown again by the next swap.
    EXPECT_EQ(worstDifference(read(), shown), 0);
    EXPECT_TRUE(gl_->frameChanged());
    gl_->present(kW, kH);

    // An uncovered window presents with no new frame: drawn again for the swap.
    spoilWindow();
    gl_->present(kW, kH);
    EXPECT_EQ(worstDifference(window(), shown), 0);

    // A picture let go of is not drawn from the kept list.
    gl_->present(kW, kH);
    spoilWindow();
    gl_->textureDestroyed(*pic_);
    gl_->present(kW, kH);
    EXPECT_TRUE(near(pixel(window(), kW, kW / 2, 10), W)) << "the overlay is still there";
}

TEST_F(WindowDrawTest, AWindowOfAnotherSizeStillGetsTheFrameScaled) {
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 568}, kRed);     // bottom half
    rect(list, nullptr, {0, 568, 640, 568}, kBlue);  // top half
    scenePass(list, 0);
    gl_->setWindowSize(kW, kH);
    gl_->renderFrame(list);
    gl_->present(kW, kH);
    // Resized to a quarter: the frame keeps its size and is copied, scaled, into the window.
    spoilWindow();
    gl_->setWindowSize(kW / 2, kH / 2);
    EXPECT_FALSE(gl_->drawsToWindow());
    gl_->renderFrame(list);
    EXPECT_TRUE(gl_->frameChanged());
    EXPECT_TRUE(near(pixel(read(), kW, 10, 0), B));
    gl_->present(kW / 2, kH / 2);
    const std::vector<uint8_t> shown = window();
    EXPECT_TRUE(near(pixel(shown, kW, 10, kH / 2 + 10), B));
    EXPECT_TRUE(near(pixel(shown, kW, 10, kH - 10), R));
    EXPECT_TRUE(near(pixel(shown, kW, kW - 10, kH - 10), Rgba{255, 0, 255, 255})) << "outside the window";
    // Back to the frame's size: straight into the window again, drawn anew.
    gl_->setWindowSize(kW, kH);
    EXPECT_TRUE(gl_->drawsToWindow());
    gl_->renderFrame(list);
    EXPECT_TRUE(gl_->frameChanged());
    EXPECT_TRUE(near(pixel(window(), kW, 10, 0), B));
    EXPECT_TRUE(near(pixel(window(), kW, 10, kH - 1), R));
}

}  // namespace
