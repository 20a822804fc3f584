// The GLES 2 renderer on hand-made draw lists: orientation, blending, clipping, canvases with
// the erase blend, label texture updates, pushed scenes and the transitions' look.
#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Math.h"
#include "harness/desktop/GlTestContext.h"

using namespace eng;
using namespace desktop_test;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
constexpr Rgba R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255},
    K{0, 0, 0, 255};

// Gives pictures back as they were stored, as the texture cache does from their files, and
// counts how often each was asked for.
struct StoredPictures : PictureSource {
    GlRenderer* gl = nullptr;
    std::map<const Texture*, std::vector<uint8_t>> stored;
    std::map<const Texture*, int> asked;
    void store(const Texture& tex) { stored[&tex] = tex.pixels; }
    void restore(Texture& tex) override {
        ++asked[&tex];
        tex.evicted = false;
        tex.pixels = stored.at(&tex);
        gl->textureCreated(tex);
    }
    bool canRestore(const Texture& tex) const override { return stored.count(&tex) > 0; }
};

// An opaque picture with detail at every texel, so that where each pixel samples shows.
std::vector<Color4B> detailTexels(int w, int h) {
    std::vector<Color4B> t;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.push_back({uint8_t((x * 7) ^ (y * 3)), uint8_t((x + y) * 5), uint8_t(x * y), 255});
    return t;
}

// The largest difference of one channel between two frames (256 when their sizes differ).
int mostApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int most = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

// `gl`'s frame with `tex` drawn over `at`, a translucent square blended over it and a sliver that
// changes with `salt`, so that every call's list is new and is drawn.
std::vector<uint8_t> frameOver(GlRenderer& gl, const Texture* tex, Rect at, bool planned, int& salt) {
    DrawList list;
    rect(list, tex, at);
    rect(list, nullptr, {200, 300, 100, 100}, {0, 0, 90, 128});
    rect(list, nullptr, {0, 0, float(++salt % 7 + 1), 1}, {0, 0, 0, 0});
    scenePass(list, 0);
    gl.setPlanning(planned);
    gl.renderFrame(list);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(gl.readFrame(pixels, w, h));
    return pixels;
}

// Design frame 640 × 1136 shown in a frame of half that size, so every mapping is exercised.
class RendererTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 568;
    void SetUp() override {
        ctx_ = std::make_unique<GlContext>(kW, kH);
        ASSERT_TRUE(ctx_->ok()) << SDL_GetError();
        gl_ = designRenderer(kW, kH);
        ASSERT_TRUE(gl_->ok());
    }
    void TearDown() override {
        for (auto& t : textures_) gl_->textureDestroyed(*t);
        gl_.reset();
        ctx_.reset();
    }
    Texture* keep(std::unique_ptr<Texture> t) {
        textures_.push_back(std::move(t));
        return textures_.back().get();
    }
    // Draws `list` and reads the frame back.
    void render(const DrawList& list) {
        gl_->renderFrame(list);
        int w = 0, h = 0;
        ASSERT_TRUE(gl_->readFrame(frame_, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // The frame with only `tex` drawn over `r`.
    std::vector<uint8_t> frameShowing(const Texture* tex, Rect r) {
        DrawList list;
        rect(list, tex, r);
        scenePass(list, 0);
        render(list);
        return frame_;
    }
    // The frame pixel under a design point.
    Rgba at(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x * kW / 640.f), 0, kW - 1);
        const int py = std::clamp(static_cast<int>((1136.f - y) * kH / 1136.f), 0, kH - 1);
        return pixel(frame_, kW, px, py);
    }
    // A single-colour full-frame scene.
    static void fullScene(DrawList& list, Color4B c, TransitionKind kind = TransitionKind::None,
                          bool incoming = false, float progress = 0.f) {
        const auto first = static_cast<uint32_t>(list.commands.size());
        rect(list, nullptr, {0, 0, 640, 1136}, c);
        scenePass(list, first, kind, incoming, progress);
    }

    std::unique_ptr<GlContext> ctx_;
    std::unique_ptr<GlRenderer> gl_;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<uint8_t> frame_;
};

TEST_F(RendererTest, RotatedQuadsKeepThePictureTheRightWayRound) {
    // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    Texture* pic = keep(picture(2, 2, {kRed, kGreen, kBlue, kWhite}));
    struct Case {
        float rotation;  // degrees, clockwise on screen
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {0.f, R, G, B, W},
        {-180.f, W, B, G, R},  // upside down
        {90.f, B, R, W, G},    // a quarter turn clockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // A 400 × 400 picture centred at (320, 568), turned about its centre as a sprite is.
        const Affine2D m = Affine2D::translation({320, 568}) * Affine2D::rotation(-degToRad(c.rotation)) *
                           Affine2D::scaling(200, 200);
        const Vec2 corners[4] = {m.apply({-1, -1}), m.apply({1, -1}), m.apply({-1, 1}), m.apply({1, 1})};
        DrawList list;
        quad(list, pic, BlendFunc::alphaPremultiplied(), corners);
        scenePass(list, 0);
        render(list);
        EXPECT_TRUE(near(at(220, 668), c.topLeft));
        EXPECT_TRUE(near(at(420, 668), c.topRight));
        EXPECT_TRUE(near(at(220, 468), c.bottomLeft));
        EXPECT_TRUE(near(at(420, 468), c.bottomRight));
        EXPECT_TRUE(near(at(50, 50), K)) << "outside the picture the frame is black";
    }
}

TEST_F(RendererTest, BlendsPremultipliedColoursAndTints) {
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 1136}, kBlue);
    // Half-transparent white, premultiplied: (128, 128, 128, 128).
    rect(list, nullptr, {0, 0, 320, 1136}, {128, 128, 128, 128});
    // Additive (source alpha, one) green over the right half.
    rect(list, nullptr, {320, 0, 320, 1136}, {0, 255, 0, 255}, BlendFunc::additive());
    scenePass(list, 0);
    render(list);
    EXPECT_TRUE(near(at(100, 500), {128, 128, 255, 255}));
    EXPECT_TRUE(near(at(500, 500), {0, 255, 255, 255}));
}

TEST_F(RendererTest, ClipRectanglesScissorInFramePixels) {
    // Design (100, 200)-(300, 500) is frame pixels x 50..150, rows 318..468 from the top.
    const Rect clip{100, 200, 200, 300};
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 1136}, kGreen, BlendFunc::alphaPremultiplied(), &clip);
    scenePass(list, 0);
    render(list);
    EXPECT_TRUE(near(pixel(frame_, kW, 50, 318), G));
    EXPECT_TRUE(near(pixel(frame_, kW, 149, 467), G));
    EXPECT_TRUE(near(pixel(frame_, kW, 49, 400), K));
    EXPECT_TRUE(near(pixel(frame_, kW, 150, 400), K));
    EXPECT_TRUE(near(pixel(frame_, kW, 100, 317), K));
    EXPECT_TRUE(near(pixel(frame_, kW, 100, 468), K));
}

TEST_F(RendererTest, CanvasKeepsDrawingsAndErasesUnderAStroke) {
    Texture* canvas = keep(picture(64, 64, {}, true));
    Texture* white = keep(picture(1, 1, {kWhite}));
    // Snapshot: red everywhere, blue across the top quarter (canvas y up, like the frame).
    DrawList snap;
    rect(snap, nullptr, {0, 0, 64, 64}, kRed);
    rect(snap, nullptr, {0, 48, 64, 16}, kBlue);
    snap.canvasPasses.push_back({canvas, true, {0, 0, 0, 0}, 0, 2});
    gl_->renderCanvasPasses(snap);
    // An erase stroke across the middle.
    DrawList stroke;
    rect(stroke, white, {0, 28, 64, 8}, kWhite, BlendFunc::erase());
    stroke.canvasPasses.push_back({canvas, false, {}, 0, 1});
    gl_->renderCanvasPasses(stroke);

    std::vector<uint8_t> px;
    ASSERT_TRUE(gl_->readTexture(*canvas, px));
    EXPECT_TRUE(near(pixel(px, 64, 10, 32), {0, 0, 0, 0})) << "under the stroke";
    EXPECT_TRUE(near(pixel(px, 64, 10, 40), R)) << "beside the stroke";
    EXPECT_TRUE(near(pixel(px, 64, 10, 4), B)) << "the canvas is stored top row first";

    // Shown as a sprite over green, across two frames with no new canvas drawing.
    for (int frame = 0; frame < 2; ++frame) {
        DrawList list;
        rect(list, nullptr, {0, 0, 640, 1136}, kGreen);
        rect(list, canvas, {0, 0, 640, 1136});
        scenePass(list, 0);
        render(list);
        EXPECT_TRUE(near(at(320, 568), G)) << "erased pixels show what is beneath";
        EXPECT_TRUE(near(at(320, 300), R));
        EXPECT_TRUE(near(at(320, 1100), B));
    }
}

TEST_F(RendererTest, AnEmptyCanvasGivesBackItsTextureUntilItIsUsedAgain) {
    // Two canvases the frame names: one holding nothing (as one is made, or cleared), one drawn into.
    Texture* empty = keep(picture(64, 64, {}, true));
    Texture* drawn = keep(picture(64, 64, {}, true));
    for (Texture* c : {empty, drawn}) gl_->textureCreated(*c);
    std::fill_n(empty->drawnBox, 4, 0);
    DrawList snap;
    rect(snap, nullptr, {0, 0, 64, 64}, kBlue);
    snap.canvasPasses.push_back({drawn, true, {0, 0, 0, 0}, 0, 1});
    gl_->renderCanvasPasses(snap);
    ASSERT_NE(empty->handle, 0u);
    const auto frame = [&](int k) {
        DrawList list;
        rect(list, nullptr, {0, 0, 640, 1136}, kGreen);
        rect(list, nullptr, {float(k % 7), 0, 10, 10}, kRed);  // every frame new, so every one drawn
        rect(list, empty, {0, 0, 640, 1136});
        rect(list, drawn, {0, 568, 640, 568});
        scenePass(list, 0);
        render(list);
    };
    for (int k = 0; k < 30; ++k) frame(k);
    EXPECT_NE(empty->handle, 0u) << "kept while it may be used again soon";
    for (int k = 30; k < 70; ++k) frame(k);
    EXPECT_EQ(empty->handle, 0u) << "given back after a second of frames";
    EXPECT_NE(drawn->handle, 0u) << "what a canvas holds stays";
    EXPECT_TRUE(near(at(320, 1000), B));
    EXPECT_TRUE(near(at(320, 300), G)) << "the empty canvas still shows nothing";

    // Drawn into again: made anew, transparent, then the drawing.
    DrawList stroke;
    rect(stroke, nullptr, {0, 0, 32, 64}, kRed);
    stroke.canvasPasses.push_back({empty, false, {}, 0, 1});
    gl_->renderCanvasPasses(stroke);
    empty->drawnBox[2] = 33, empty->drawnBox[3] = 64;  // as the canvas node keeps it
    std::vector<uint8_t> px;
    ASSERT_TRUE(gl_->readTexture(*empty, px));
    EXPECT_TRUE(near(pixel(px, 64, 10, 32), R));
    EXPECT_TRUE(near(pixel(px, 64, 50, 32), {0, 0, 0, 0}));
    frame(70);
    EXPECT_TRUE(near(at(100, 300), R));
    EXPECT_TRUE(near(at(500, 300), G));
}

TEST_F(RendererTest, PicturesWhosePixelsChangeAreUploadedAgain) {
    Texture* label = keep(picture(1, 1, {kRed}));
    DrawList list;
    rect(list, label, {0, 0, 640, 1136});
    scenePass(list, 0);
    render(list);
    EXPECT_TRUE(near(at(320, 568), R));
    // New text: a new size and new pixels, with the version bumped.
    label->width = 2;
    label->pixels.clear();
    for (Color4B c : {kGreen, kGreen, kBlue, kBlue})
        label->pixels.insert(label->pixels.end(), {c.r, c.g, c.b, c.a});
    label->height = 2;
    ++label->version;
    render(list);
    EXPECT_TRUE(near(at(320, 1000), G));
    EXPECT_TRUE(near(at(320, 100), B));
}

TEST_F(RendererTest, EmptyPicturesDrawNothing) {
    Texture* empty = keep(picture(0, 0, {}));
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 1136}, kBlue);
    rect(list, empty, {0, 0, 640, 1136});
    scenePass(list, 0);
    render(list);
    EXPECT_TRUE(near(at(320, 568), B));
}

TEST_F(RendererTest, APushedSceneDrawsOverThePausedOne) {
    DrawList list;
    fullScene(list, kRed);
    const auto first = static_cast<uint32_t>(list.commands.size());
    rect(list, nullptr, {170, 418, 300, 300}, {0, 0, 128, 128});  // a half-transparent popup
    scenePass(list, first);
    render(list);
    EXPECT_TRUE(near(at(50, 50), R));
    EXPECT_TRUE(near(at(320, 568), {127, 0, 128, 255}));
}

TEST_F(RendererTest, TransitionsLookLikeTheirNames) {
    struct Case {
        const char* name;
        TransitionKind kind;
        float progress;
        Vec2 point;
        Rgba want;
    };
    // Outgoing scene red, incoming blue.
    const Case cases[] = {
        {"fade: old scene darkening", TransitionKind::Fade, 0.25f, {320, 568}, {128, 0, 0, 255}},
        {"fade: through black", TransitionKind::Fade, 0.5f, {320, 568}, K},
        {"fade: new scene emerging", TransitionKind::Fade, 0.75f, {320, 568}, {0, 0, 128, 255}},
        {"fade: done", TransitionKind::Fade, 1.f, {320, 568}, B},
        {"tiles to top-right: bottom-left gone", TransitionKind::FadeTilesTR, 0.5f, {20, 20}, B},
        {"tiles to top-right: top-right still old", TransitionKind::FadeTilesTR, 0.5f, {620, 1116}, R},
        {"tiles to bottom-left: top-right gone", TransitionKind::FadeTilesBL, 0.5f, {620, 1116}, B},
        {"tiles to bottom-left: bottom-left still old", TransitionKind::FadeTilesBL, 0.5f, {20, 20}, R},
        {"fade up: bottom gone", TransitionKind::FadeUp, 0.5f, {320, 20}, B},
        {"fade up: top still old", TransitionKind::FadeUp, 0.5f, {320, 1116}, R},
        {"tiles: all gone at the end", TransitionKind::FadeTilesTR, 1.f, {620, 1116}, B},
        {"zoom-flip: old scene in the middle", TransitionKind::ZoomFlip, 0.2f, {320, 568}, R},
        {"zoom-flip: shrunk, black at the edge", TransitionKind::ZoomFlip, 0.2f, {10, 568}, K},
        {"zoom-flip: new scene in the middle", TransitionKind::ZoomFlip, 0.8f, {320, 568}, B},
        {"zoom-flip: done", TransitionKind::ZoomFlip, 1.f, {10, 10}, B},
        {"roto-zoom: old scene spinning away", TransitionKind::RotoZoom, 0.2f, {320, 568}, R},
        {"roto-zoom: black corners", TransitionKind::RotoZoom, 0.2f, {10, 10}, K},
        {"roto-zoom: new scene spinning in", TransitionKind::RotoZoom, 0.8f, {320, 568}, B},
        {"roto-zoom: done", TransitionKind::RotoZoom, 1.f, {10, 10}, B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        fullScene(list, kRed, c.kind, false, c.progress);
        fullScene(list, kBlue, c.kind, true, c.progress);
        render(list);
        EXPECT_TRUE(near(at(c.point.x, c.point.y), c.want, 6));
    }
}

TEST_F(RendererTest, TheTransitionTexturesAreHeldOnlyWhileATransitionRuns) {
    auto transitionAt = [](float progress) {
        DrawList list;
        fullScene(list, kRed, TransitionKind::Fade, false, progress);
        fullScene(list, kBlue, TransitionKind::Fade, true, progress);
        return list;
    };
    EXPECT_EQ(gl_->transitionTargets(), 0u);
    render(transitionAt(0.25f));
    EXPECT_GT(gl_->transitionTargets(), 0u);
    render(transitionAt(0.5f));
    EXPECT_GT(gl_->transitionTargets(), 0u) << "kept from frame to frame of one transition";
    DrawList plain;
    fullScene(plain, kGreen);
    render(plain);
    EXPECT_EQ(gl_->transitionTargets(), 0u);
    EXPECT_TRUE(near(at(320, 568), G));
    // The next transition makes them again and draws as the first did.
    render(transitionAt(0.75f));
    EXPECT_GT(gl_->transitionTargets(), 0u);
    EXPECT_TRUE(near(at(320, 568), {0, 0, 128, 255}, 6));
    // A tile fade draws its incoming scene straight into the frame: only the outgoing one's
    // texture is held.
    render(plain);
    DrawList tiles;
    fullScene(tiles, kRed, TransitionKind::FadeUp, false, 0.5f);
    fullScene(tiles, kBlue, TransitionKind::FadeUp, true, 0.5f);
    render(tiles);
    EXPECT_EQ(gl_->transitionTargets(), 1u);
    EXPECT_TRUE(near(at(320, 20), B)) << "the incoming scene where the wave has passed";
    EXPECT_TRUE(near(at(320, 1116), R)) << "the outgoing one's tiles where it has not";
}

TEST_F(RendererTest, ATransitionDrawsAStillOutgoingSceneOnceAndLetsGoOfItsPictures) {
    struct Step {
        TransitionKind kind;  // None: the outgoing scene alone, before the transition
        float progress;
        float outX;  // where the outgoing scene's square is
    };
    // A fade-up whose outgoing scene moves as it begins, stands still and moves again; a fade
    // through black, which swaps its scenes halfway.
    const std::vector<Step> steps = {{TransitionKind::None, 0.f, 60},     {TransitionKind::FadeUp, 0.1f, 100},
                                     {TransitionKind::FadeUp, 0.3f, 100}, {TransitionKind::FadeUp, 0.5f, 100},
                                     {TransitionKind::FadeUp, 0.6f, 140}, {TransitionKind::FadeUp, 0.7f, 140},
                                     {TransitionKind::FadeUp, 0.8f, 180}, {TransitionKind::None, 0.f, 180},
                                     {TransitionKind::Fade, 0.2f, 180},   {TransitionKind::Fade, 0.4f, 180},
                                     {TransitionKind::Fade, 0.6f, 180},   {TransitionKind::Fade, 0.8f, 180}};
    struct Run {
        std::vector<std::vector<uint8_t>> frames;
        std::vector<bool> outHeld, nextHeld;
        std::vector<int> outAsked, inAsked, nextAsked;
    };
    auto play = [&](bool planning) {
        gl_ = designRenderer(kW, kH);
        gl_->setPlanning(planning);
        StoredPictures source;
        source.gl = gl_.get();
        gl_->setPictureSource(&source);
        std::vector<Color4B> texels;
        for (int i = 0; i < 16; ++i) texels.push_back({uint8_t(i * 16), uint8_t(200 - i * 8), 90, 255});
        // The outgoing scene's picture, and those of the two incoming scenes.
        auto outPic = picture(4, 4, texels), inPic = picture(4, 4, texels), nextPic = picture(4, 4, texels);
        for (auto* pic : {outPic.get(), inPic.get(), nextPic.get()}) source.store(*pic);
        gl_->textureCreated(*outPic);
        for (auto* pic : {inPic.get(), nextPic.get()}) {
            pic->pixels.clear();
            pic->evicted = true;  // not read until drawn, as a new scene's pictures are
        }
        Run run;
        for (const Step& step : steps) {
            DrawList list;
            rect(list, outPic.get(), {0, 0, 640, 1136});
            rect(list, nullptr, {step.outX, 300, 80, 80}, kWhite);
            scenePass(list, 0, step.kind, false, step.progress);
            if (step.kind != TransitionKind::None) {
                const auto first = uint32_t(list.commands.size());
                rect(list, nullptr, {0, 0, 640, 1136}, kBlue);
                rect(list, step.kind == TransitionKind::Fade ? nextPic.get() : inPic.get(),
                     {200, 500, 300, 300});
                scenePass(list, first, step.kind, true, step.progress);
            }
            render(list);
            run.frames.push_back(frame_);
            run.outHeld.push_back(outPic->handle != 0);
            run.nextHeld.push_back(nextPic->handle != 0);
            run.outAsked.push_back(source.asked[outPic.get()]);
            run.inAsked.push_back(source.asked[inPic.get()]);
            run.nextAsked.push_back(source.asked[nextPic.get()]);
        }
        for (auto* pic : {outPic.get(), inPic.get(), nextPic.get()}) gl_->textureDestroyed(*pic);
        gl_->setPictureSource(nullptr);
        return run;
    };
    const Run all = play(false), planned = play(true);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(planned.frames[i], all.frames[i]) << "the same picture as drawing everything";
    }
    // The outgoing scene is drawn on each transition's first frame and its picture goes then (the
    // fade-up shows it to the end; before the fade through black it stood still); it comes back
    // (once) when the scene moves, and is not drawn again once the fade has swapped the scenes.
    EXPECT_EQ(planned.outHeld, (std::vector<bool>{true, false, false, false, true, true, true, true, false,
                                                  false, false, false}));
    EXPECT_EQ(planned.outAsked, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(planned.inAsked, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // The fade through black reads its incoming scene's picture only once it shows it.
    EXPECT_EQ(planned.nextAsked, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_FALSE(planned.nextHeld[9]);
    // Drawing everything, nothing goes, and every scene is drawn from the first frame on.
    EXPECT_EQ(all.outAsked, (std::vector<int>(steps.size(), 0)));
    EXPECT_EQ(all.nextAsked[8], 1);
}

TEST_F(RendererTest, AnOutgoingScenesPictureThatTheOverlayAlsoShowsStays) {
    StoredPictures source;
    source.gl = gl_.get();
    gl_->setPictureSource(&source);
    Texture* pic = keep(picture(2, 2, {kRed, kGreen, kBlue, kWhite}));
    source.store(*pic);
    gl_->textureCreated(*pic);
    DrawList overlay;
    rect(overlay, pic, {20, 20, 100, 100});
    for (float progress : {0.f, 0.2f, 0.4f, 0.6f}) {
        DrawList list;
        rect(list, pic, {0, 0, 640, 1136});
        scenePass(list, 0, progress > 0.f ? TransitionKind::FadeUp : TransitionKind::None, false, progress);
        if (progress > 0.f) fullScene(list, kBlue, TransitionKind::FadeUp, true, progress);
        gl_->renderFrame(list);
        gl_->renderOverlay(overlay);
    }
    // Let go with the outgoing scene, it would be read again for the overlay every frame.
    EXPECT_EQ(source.asked[pic], 0);
    EXPECT_NE(pic->handle, 0u);
    gl_->setPictureSource(nullptr);
}

TEST_F(RendererTest, FadeUsesTheTransitionColour) {
    DrawList list;
    fullScene(list, kRed, TransitionKind::Fade, false, 0.5f);
    fullScene(list, kBlue, TransitionKind::Fade, true, 0.5f);
    for (auto& p : list.scenes) p.fadeColor = {255, 255, 255};
    render(list);
    EXPECT_TRUE(near(at(320, 568), W, 6));
}

TEST_F(RendererTest, RotoZoomTurnsTheSceneAboutTheCentre) {
    // A red scene with a blue marker in its top-left corner: an eighth of the way through (half
    // a turn at three-quarter size), the marker sits below and to the right of the centre.
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 1136}, kRed);
    rect(list, nullptr, {0, 936, 200, 200}, kBlue);
    scenePass(list, 0, TransitionKind::RotoZoom, false, 0.125f);
    fullScene(list, kGreen, TransitionKind::RotoZoom, true, 0.125f);
    render(list);
    EXPECT_TRUE(near(at(320 + 165, 568 - 351), B, 6));
    EXPECT_TRUE(near(at(320 - 165, 568 + 351), R, 6));
}

TEST_F(RendererTest, PresentScalesTheFrameToTheWindow) {
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 568}, kRed);     // bottom half
    rect(list, nullptr, {0, 568, 640, 568}, kBlue);  // top half
    scenePass(list, 0);
    render(list);
    EXPECT_TRUE(near(pixel(frame_, kW, 10, 0), B)) << "the frame reads back top row first";
    // The window here is the context's own surface, same size; present into a quarter of it.
    gl_->present(kW / 2, kH / 2);
    std::vector<uint8_t> px(4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(10, kH / 2 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_TRUE(near(pixel(px, 1, 0, 0), B));
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_TRUE(near(pixel(px, 1, 0, 0), R));
}

}  // namespace

TEST_F(RendererTest, APictureStoredAsItsVisibleBoxDrawsAsTheWholePicture) {
    // 6 × 4: transparent but for a red and a green texel in the middle row pair; then a picture
    // of one colour stored as a single texel.
    const Color4B o{0, 0, 0, 0};
    const std::vector<Color4B> texels{o, o, o,     o,      o, o, o, o, kRed, kGreen, o, o,
                                      o, o, kBlue, kWhite, o, o, o, o, o,    o,      o, o};
    struct Case {
        const char* name;
        std::vector<Color4B> whole;
        int w, h;
        int box[4];  // stored part: x, y, w, h (top-left origin)
    };
    const Case cases[] = {
        {"a box with its transparent margin", texels, 6, 4, {1, 0, 4, 4}},
        {"one colour as one texel", std::vector<Color4B>(24, kBlue), 6, 4, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* whole = keep(picture(c.w, c.h, c.whole));
        std::vector<Color4B> part;
        for (int y = 0; y < c.box[3]; ++y)
            for (int x = 0; x < c.box[2]; ++x) part.push_back(c.whole[(c.box[1] + y) * c.w + c.box[0] + x]);
        Texture* stored = keep(picture(c.box[2], c.box[3], part));
        stored->width = c.w, stored->height = c.h;
        stored->storeX = c.box[0], stored->storeY = c.box[1], stored->storeW = c.box[2],
        stored->storeH = c.box[3];
        const std::vector<uint8_t> frames[2] = {frameShowing(whole, {20, 100, 600, 400}),
                                                frameShowing(stored, {20, 100, 600, 400})};
        int differing = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) differing += std::abs(frames[0][i] - frames[1][i]) > 2;
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(RendererTest, APictureFilledBandByBandDrawsLikeOneUploadedWhole) {
    // 3 × 5 rows of distinct colours, sent as bands of 2, 2 and 1 rows.
    std::vector<Color4B> texels;
    for (int i = 0; i < 15; ++i)
        texels.push_back({uint8_t(i * 17), uint8_t(255 - i * 17), uint8_t(i * 5), 255});
    Texture* whole = keep(picture(3, 5, texels));
    Texture* banded = keep(picture(3, 5, {}));
    gl_->textureCreated(*banded);  // storage only: no pixels, no staging
    const std::vector<uint8_t> rgba = whole->pixels;
    for (int y : {0, 2, 4}) gl_->textureRows(*banded, y, std::min(2, 5 - y), rgba.data() + size_t(y) * 3 * 4);
    EXPECT_EQ(frameShowing(whole, {0, 0, 640, 1136}), frameShowing(banded, {0, 0, 640, 1136}));
}

TEST_F(RendererTest, ADroppedPictureIsAskedBackJustBeforeItIsDrawn) {
    // Gives the picture back as a green texel, as the texture cache would from its file.
    struct Source : PictureSource {
        GlRenderer* gl = nullptr;
        int asked = 0;
        void restore(Texture& tex) override {
            ++asked;
            tex.evicted = false;
            tex.width = tex.height = 1;
            tex.pixels = {0, 255, 0, 255};
            gl->textureCreated(tex);
        }
    };
    Texture* pic = keep(picture(1, 1, {kRed}));
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 1136}, kBlue);
    rect(list, pic, {0, 0, 640, 568});
    scenePass(list, 0);
    render(list);
    EXPECT_TRUE(near(at(320, 300), R));

    gl_->textureDestroyed(*pic);
    pic->evicted = true;
    // With nowhere to ask, it draws nothing rather than whatever the storage held.
    render(list);
    EXPECT_TRUE(near(at(320, 300), B));

    Source source;
    source.gl = gl_.get();
    gl_->setPictureSource(&source);
    render(list);
    EXPECT_EQ(source.asked, 1);
    EXPECT_TRUE(near(at(320, 300), G));
    EXPECT_TRUE(near(at(320, 900), B));
    render(list);
    EXPECT_EQ(source.asked, 1);  // back for good
    gl_->setPictureSource(nullptr);
}

TEST_F(RendererTest, PlannedFramesShowExactlyWhatDrawingEverythingBlendedShows) {
    const Color4B o{0, 0, 0, 0}, half{60, 0, 0, 128};
    // A 4 × 4 opaque picture of four colours; one with an opaque band of rows 1..3 and
    // transparent corners; one stored as the box around its visible texels.
    Texture* solid =
        keep(picture(4, 4,
                     std::vector<Color4B>{kRed, kGreen, kBlue, kWhite, kGreen, kBlue, kWhite, kRed, kBlue,
                                          kWhite, kRed, kGreen, kWhite, kRed, kGreen, kBlue}));
    solid->opaque = true, solid->opaqueRows[0] = 0, solid->opaqueRows[1] = 4;
    Texture* banded = keep(
        picture(3, 8, {o,      kRed,  o,    kBlue, kGreen, kRed,  kRed,  kBlue, kGreen, kBlue, kRed, kRed,
                       kGreen, kBlue, kRed, kRed,  kGreen, kBlue, kBlue, kRed,  kGreen, o,     half, o}));
    banded->opaqueRows[0] = 1, banded->opaqueRows[1] = 7;
    // Stored as the texture cache stores one: the visible texels with a transparent margin.
    Texture* stored = keep(picture(4, 4, {o, o, o, o, o, half, kGreen, o, o, kBlue, half, o, o, o, o, o}));
    stored->width = 8, stored->height = 8;
    stored->storeX = 2, stored->storeY = 1, stored->storeW = 4, stored->storeH = 4;
    const Rect clip{50, 50, 500, 700};
    DrawList list;
    rect(list, nullptr, {0, 0, 640, 1136}, {20, 30, 40, 255});  // hidden under the next
    rect(list, solid, {-10, -10, 660, 1160});
    rect(list, nullptr, {100, 150, 200, 100}, kBlue);  // hidden within the band of the next
    rect(list, banded, {0, 0, 640, 500});
    rect(list, stored, {30, 600, 500, 450});  // cut to its box
    rect(list, stored, {10, 10, 620, 1100}, {200, 200, 200, 200}, BlendFunc::additive(), &clip);
    const Vec2 turned[4] = {{300, 300}, {600, 350}, {250, 700}, {550, 750}};
    quad(list, solid, BlendFunc::alphaPremultiplied(), turned);
    rect(list, solid, {400, 800, 100, 100}, half);  // faded: blended
    // A 40 × 64 diamond, transparent beyond its row spans: drawn in pieces, stretched and flipped.
    std::vector<Color4B> diamond;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = std::abs(x - 20) * 64 + std::abs(y - 32) * 40 < 20 * 64;
            diamond.push_back(in ? Color4B{uint8_t(x * 6), uint8_t(y * 4), 90, 255} : o);
        }
    Texture* spanned = keep(picture(40, 64, diamond));
    spanned->rowSpans = measureRowSpans(spanned->pixels.data(), 40, 64);
    rect(list, spanned, {20, 20, 600, 1000});
    const Vec2 flipped[4] = {{630, 1120}, {10, 1120}, {630, 100}, {10, 100}};
    quad(list, spanned, BlendFunc::alphaPremultiplied(), flipped);
    // A 24 × 32 card with transparent, half-seen 3-texel corners: opaque throughout a wide and a
    // tall rectangle, it hides what lies under its middle and cuts what reaches beyond it.
    std::vector<Color4B> cardTexels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool corner = (x < 3 || x >= 21) && (y < 3 || y >= 29);
            cardTexels.push_back(corner ? half : Color4B{uint8_t(x * 10), 200, uint8_t(y * 7), 255});
        }
    Texture* card = keep(picture(24, 32, cardTexels));
    measureOpaqueRects(card->pixels.data(), 24, 32, card->opaqueRects);
    rect(list, nullptr, {0, 250, 640, 400}, half);               // 10: across the card, cut
    rect(list, nullptr, {190, 230, 200, 500}, {0, 90, 0, 200});  // 11: under its middle, hidden
    rect(list, card, {123.3f, 201.7f, 351.1f, 577.9f});
    scenePass(list, 0);

    render(list);
    const std::vector<uint8_t> planned = frame_;
    const FramePlan& plan = gl_->lastPlan();
    ASSERT_EQ(plan.modes.size(), list.commands.size());
    EXPECT_EQ(plan.modes[0], DrawMode::Hidden);
    EXPECT_EQ(plan.modes[1], DrawMode::Opaque);
    EXPECT_EQ(plan.modes[2], DrawMode::Hidden);
    EXPECT_TRUE(plan.cut[4]);
    EXPECT_GT(plan.pieceCount[8], 1u);
    EXPECT_GT(plan.pieceCount[9], 1u);
    EXPECT_GT(plan.pieceCount[10], 1u);
    EXPECT_EQ(plan.modes[11], DrawMode::Hidden);

    gl_->setPlanning(false);
    rect(list, nullptr, {0, 0, 1, 1}, o);  // a new list, so the frame is drawn again
    render(list);
    int differing = 0;
    for (size_t i = 0; i < frame_.size(); i += 4)
        if (!std::equal(&frame_[i], &frame_[i] + 4, &planned[i])) {
            if (differing++ < 3)
                ADD_FAILURE() << "pixel " << (i / 4) % kW << ", " << (i / 4) / kW << " differs when planned";
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(RendererTest, ABlackShadeOverTheWholeFrameIsDrawnOnlyOverWhatIsBlendedBeneathIt) {
    // An opaque background (and an opaque card), what the case puts between them and the shade
    // (a one-colour black picture of alpha 150, faded to 200), a picture above, a second shade.
    std::vector<Color4B> bgTexels;
    for (int i = 0; i < 64; ++i)
        bgTexels.push_back({uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 7), 255});
    Texture* bg = keep(picture(8, 8, bgTexels));
    bg->opaque = true, bg->opaqueRows[1] = 8;
    Texture* star =
        keep(picture(2, 2, {{250, 240, 90, 255}, {120, 100, 30, 128}, {60, 50, 10, 64}, {0, 0, 0, 0}}));
    Texture* shade = keep(picture(1, 1, {{0, 0, 0, 150}}));
    shade->width = 864, shade->height = 1920;
    shade->storeW = shade->storeH = 1;
    shade->oneColour = true;
    std::copy_n(shade->pixels.data(), 4, shade->colour);
    const Rect starAt{100, 300, 400, 500};
    struct Case {
        const char* name;
        std::function<void(DrawList&)> between;
        DrawMode shadeMode;  // Blended with pieces over what is blended, or Folded
        int worst;           // levels from drawing the shade as listed
    };
    const Case cases[] = {
        {"a picture blended over",
         [&](DrawList& l) {
             rect(l, star, starAt, {180, 180, 180, 180});
         },
         DrawMode::Blended, 1},
        {"a picture added (it saturates)",
         [&](DrawList& l) {
             rect(l, star, starAt, kWhite, {BlendFactor::One, BlendFactor::One});
         },
         DrawMode::Blended, 1},
        {"a blend that reads the destination's colour",
         [&](DrawList& l) {
             rect(l, star, starAt, kWhite, {BlendFactor::DstColor, BlendFactor::Zero});
         },
         DrawMode::Blended, 1},
        {"only opaque draws",
         [&](DrawList& l) {
             rect(l, bg, {300, 200, 200, 300});
         },
         DrawMode::Folded, 1},
        {"a blended picture over most of the frame (not worth it)",
         [&](DrawList& l) {
             rect(l, star, {0, 0, 640, 1100}, {180, 180, 180, 180});
         },
         DrawMode::Blended, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrawList list;
        rect(list, bg, {-100, -200, 840, 1500});
        rect(list, bg, {20, 700, 250, 300});
        k.between(list);
        const auto shadeAt = uint32_t(list.commands.size());
        rect(list, shade, {-112, -392, 864, 1920}, {200, 200, 200, 200});
        rect(list, star, {200, 600, 300, 300});
        rect(list, shade, {-112, -392, 864, 1920}, {90, 90, 90, 90});
        scenePass(list, 0);
        gl_->setPlanning(true);
        render(list);
        const std::vector<uint8_t> planned = frame_;
        const FramePlan& plan = gl_->lastPlan();
        ASSERT_EQ(plan.modes.size(), list.commands.size());
        EXPECT_EQ(plan.modes[shadeAt], k.shadeMode);
        const bool folded = k.worst > 0;
        if (folded) {
            const float dark = float(255 - std::lround(150.0 * 200 / 255)) / 255.f;
            // The background is darkened outside what the shade is drawn over, and as listed within.
            ASSERT_GT(plan.pieceCount[0], 0u);
            bool darkened = false;
            for (uint32_t p = 0; p < plan.pieceCount[0]; ++p) {
                const float f = plan.pieceShade.at(plan.pieceFirst[0] + p);
                EXPECT_TRUE(f == 1.f || f == dark) << f;
                darkened = darkened || f == dark;
            }
            EXPECT_TRUE(darkened);
            EXPECT_EQ(plan.pieceCount[shadeAt] > 0, k.shadeMode == DrawMode::Blended);
        }
        EXPECT_EQ(plan.pieceCount[shadeAt + 2], 0u) << "the second shade is drawn as listed";

        gl_->setPlanning(false);
        rect(list, nullptr, {0, 0, 1, 1}, {0, 0, 0, 0});  // a new list, so the frame is drawn again
        render(list);
        int worst = 0, differing = 0;
        for (size_t i = 0; i < frame_.size(); ++i) {
            const int d = std::abs(int(frame_[i]) - int(planned[i]));
            worst = std::max(worst, d);
            differing += d > 0;
        }
        EXPECT_LE(worst, k.worst) << "levels from drawing the shade as listed (" << differing
                                  << " channels differ)";
    }
}

TEST_F(RendererTest, AFrameThatShowsNothingNewIsNotDrawnAgain) {
    Texture* label = keep(picture(1, 1, {kRed}));
    Texture* canvas = keep(picture(8, 8, {}, true));
    DrawList scene;
    rect(scene, nullptr, {0, 0, 640, 1136}, kBlue);
    rect(scene, label, {0, 0, 320, 300});
    rect(scene, canvas, {320, 0, 320, 300});
    scenePass(scene, 0);
    DrawList overlay;
    rect(overlay, nullptr, {0, 900, 640, 236}, kWhite);
    const DrawList noOverlay;
    DrawList moved = scene;
    moved.vertices[0].x += 0.5f;

    struct Step {
        const char* what;
        std::function<void()> before;  // between frames
        const DrawList* list;
        const DrawList* over;  // null: no overlay call this frame
        bool drawn;
        Rgba bottomLeft, bottomRight, top;
    };
    auto paintCanvas = [&](Color4B c) {
        DrawList d;
        rect(d, nullptr, {0, 0, 8, 8}, c);
        d.canvasPasses.push_back({canvas, true, {0, 0, 0, 0}, 0, 1});
        gl_->renderCanvasPasses(d);
    };
    auto none = [] {};
    const Step steps[] = {
        {"the first frame", none, &scene, nullptr, true, R, B, B},
        {"the same frame", none, &scene, nullptr, false, R, B, B},
        {"the label's new text",
         [&] {
             label->pixels = {0, 255, 0, 255};
             ++label->version;
         },
         &scene, nullptr, true, G, B, B},
        {"drawing into a canvas it shows", [&] { paintCanvas(kRed); }, &scene, nullptr, true, G, R, B},
        {"an overlay over the same scenes", none, &scene, &overlay, true, G, R, W},
        {"the same overlay", none, &scene, &overlay, false, G, R, W},
        {"the overlay gone", none, &scene, &noOverlay, true, G, R, B},
        {"an overlay again", none, &scene, &overlay, true, G, R, W},
        {"no overlay call at all", none, &scene, nullptr, true, G, R, B},
        {"a vertex moved", none, &moved, nullptr, true, G, R, B},
        {"a new frame size", [&] { gl_->setFrameSize(kW, kH + 2); }, &moved, nullptr, true, G, R, B},
        {"the same size again", [&] { gl_->setFrameSize(kW, kH + 2); }, &moved, nullptr, false, G, R, B},
        {"a picture it shows let go of", [&] { gl_->textureDestroyed(*label); }, &moved, nullptr, true, B, R,
         B},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        gl_->renderFrame(*s.list);
        if (s.over) gl_->renderOverlay(*s.over);
        int w = 0, h = 0;
        ASSERT_TRUE(gl_->readFrame(frame_, w, h));
        EXPECT_EQ(gl_->frameChanged(), s.drawn);
        const auto pixelAt = [&](float x, float y) {
            return pixel(frame_, w, std::clamp(int(x * w / 640.f), 0, w - 1),
                         std::clamp(int((1136.f - y) * h / 1136.f), 0, h - 1));
        };
        EXPECT_TRUE(near(pixelAt(100, 100), s.bottomLeft));
        EXPECT_TRUE(near(pixelAt(500, 100), s.bottomRight));
        EXPECT_TRUE(near(pixelAt(320, 1000), s.top));
        gl_->present(w, h);
        EXPECT_FALSE(gl_->frameChanged()) << "presented";
    }
}

TEST_F(RendererTest, ASkippedFrameIsDrawnFromItsOwnCopyWhenTheOverlayChanges) {
    // The lists are temporaries, gone once renderFrame returns, as a caller may make them.
    auto blue = [] {
        DrawList l;
        rect(l, nullptr, {0, 0, 640, 1136}, kBlue);
        scenePass(l, 0);
        return l;
    };
    gl_->renderFrame(blue());
    gl_->renderFrame(blue());
    DrawList over;
    rect(over, nullptr, {0, 900, 640, 236}, kWhite);
    gl_->renderOverlay(over);
    int w = 0, h = 0;
    ASSERT_TRUE(gl_->readFrame(frame_, w, h));
    EXPECT_TRUE(near(at(320, 1000), W));
    EXPECT_TRUE(near(at(320, 300), B));
}

TEST_F(RendererTest, ATallPictureIsHeldOnlyForTheRowsItShowsAndDrawsAsIfWhole) {
    // 8 × 4096, every row its own colour; drawn 2.5 frames tall, so at most half of it shows.
    constexpr int kPw = 8, kPh = 4096;
    std::vector<Color4B> texels;
    for (int y = 0; y < kPh; ++y)
        for (int x = 0; x < kPw; ++x)
            texels.push_back({uint8_t(y * 7), uint8_t(y / 16), uint8_t(x * 30), 255});
    Texture* whole = keep(picture(kPw, kPh, texels));  // unnamed: never banded
    // Hands back the rows asked for, as the texture cache does from the file.
    struct Source : PictureSource {
        GlRenderer* gl = nullptr;
        const std::vector<Color4B>* texels = nullptr;
        int asked = 0;
        void restore(Texture& tex) override {
            ++asked;
            tex.evicted = false;
            const int y0 = tex.wantRows[1] > tex.wantRows[0] ? tex.wantRows[0] : 0;
            const int y1 = tex.wantRows[1] > tex.wantRows[0] ? tex.wantRows[1] : tex.height;
            tex.banded = y0 > 0 || y1 < tex.height;
            tex.visibleRows[0] = 0, tex.visibleRows[1] = tex.height;
            tex.storeX = 0, tex.storeY = y0, tex.storeW = tex.width, tex.storeH = y1 - y0;
            tex.pixels.clear();
            for (int i = y0 * tex.width; i < y1 * tex.width; ++i) {
                const Color4B& c = (*texels)[size_t(i)];
                tex.pixels.insert(tex.pixels.end(), {c.r, c.g, c.b, c.a});
            }
            gl->textureCreated(tex);
        }
    };
    Source source;
    source.gl = gl_.get();
    source.texels = &texels;
    gl_->setPictureSource(&source);
    auto tall = std::make_unique<Texture>();
    tall->name = "tall.png";
    tall->width = kPw, tall->height = kPh;
    tall->evicted = true;
    Texture* pic = keep(std::move(tall));
    ASSERT_TRUE(pic->bandable());

    struct Case {
        const char* name;
        float bottom;    // design y of the picture's bottom edge (2840 units tall)
        bool readAgain;  // the rows held before do not cover what shows now
    };
    const Case cases[] = {
        {"its bottom part", 0, true},
        {"scrolled a little: the spare rows cover it", -40, false},
        {"scrolled far: another band", -1600, true},
        {"its top part", -1704, false},
        {"back to the bottom", 0, true},
        {"beside the frame: nothing to read", 1200, false},
    };
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect where{0, c.bottom, 640, 2840};
        const std::vector<uint8_t> expected = frameShowing(whole, where);
        const std::vector<uint8_t> got = frameShowing(pic, where);
        ASSERT_EQ(got.size(), expected.size());
        // Coordinates mapped onto the band may round differently: one level at most.
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - expected[i]));
        EXPECT_LE(worst, 1);
        asked += c.readAgain;
        EXPECT_EQ(source.asked, asked);
        EXPECT_LT(pic->storedHeight(), kPh * 3 / 4);  // never the whole picture
    }
    gl_->setPictureSource(nullptr);
}

TEST_F(RendererTest, ALargePictureDrawnSmallAndStillComesFromACopyAtItsDrawnSize) {
    // 1024 × 768 and opaque, with detail at every texel, so that where each pixel samples shows.
    Texture* art = keep(picture(1024, 768, detailTexels(1024, 768)));
    art->opaque = true, art->opaqueRows[0] = 0, art->opaqueRows[1] = 768;
    art->name = "art.png";
    // Gives the picture back as it was, as the texture cache would from its file.
    struct Source : PictureSource {
        GlRenderer* gl = nullptr;
        std::vector<uint8_t> pixels;
        int asked = 0;
        void restore(Texture& tex) override {
            ++asked;
            tex.evicted = false;
            tex.pixels = pixels;
            gl->textureCreated(tex);
        }
    } source;
    source.gl = gl_.get();
    source.pixels = art->pixels;
    gl_->setPictureSource(&source);
    int salt = 0;
    const auto frameWith = [&](Rect at, bool planned) {
        DrawList list;
        rect(list, art, at);
        rect(list, nullptr, {100, 100, 200, 200}, {0, 0, 90, 128});   // blended over it
        rect(list, nullptr, {0, 0, float(++salt), 1}, {0, 0, 0, 0});  // a new list: drawn again
        scenePass(list, 0);
        gl_->setPlanning(planned);
        render(list);
        return frame_;
    };
    // Design 13.7 .. 513.9 × 101.3 .. 477.2: pixels 6 .. 257 × 50 .. 239, a quarter of the picture's size.
    const Rect still{13.7f, 101.3f, 500.2f, 375.9f};
    const std::vector<uint8_t> sampled = frameWith(still, false);
    const std::vector<uint8_t> first = frameWith(still, true);
    EXPECT_EQ(gl_->drawnCopies(), 0u) << "first seen: drawn as listed";
    EXPECT_LE(mostApart(first, sampled), 1);
    const std::vector<uint8_t> copied = frameWith(still, true);
    EXPECT_EQ(gl_->drawnCopies(), 1u);
    EXPECT_EQ(gl_->drawnCopyBytes(), size_t(251) * 189 * 4);
    EXPECT_LE(mostApart(copied, sampled), 1) << "the copy shows what sampling the picture shows";
    EXPECT_TRUE(art->evicted) << "its own copy is let go while the copy serves";
    EXPECT_EQ(source.asked, 0);

    // A fifth of a pixel to the right: the copy no longer shows it.
    const Rect moved{14.1f, 101.3f, 500.2f, 375.9f};
    const std::vector<uint8_t> movedOnce = frameWith(moved, true);
    EXPECT_EQ(source.asked, 1) << "the picture is asked back";
    EXPECT_EQ(gl_->drawnCopies(), 0u);
    const std::vector<uint8_t> movedStill = frameWith(moved, true);
    EXPECT_EQ(gl_->drawnCopies(), 1u);
    EXPECT_FALSE(art->evicted) << "asked back once, it stays";
    for (int k = 0; k < 61; ++k) frameWith(moved, true);
    EXPECT_TRUE(art->evicted) << "served by its copy alone for a second: let go again";
    EXPECT_EQ(source.asked, 1);
    const std::vector<uint8_t> movedSampled = frameWith(moved, false);
    EXPECT_EQ(gl_->drawnCopies(), 0u) << "not drawn from in a frame: gone";
    EXPECT_GT(mostApart(movedSampled, sampled), 1) << "the move shows";
    EXPECT_LE(mostApart(movedOnce, movedSampled), 1);
    EXPECT_LE(mostApart(movedStill, movedSampled), 1);
    gl_->setPictureSource(nullptr);
}

TEST_F(RendererTest, AnOpaquePictureDrawnSmallInTwoPlacesGetsACopyForEachAndABlendedOneNone) {
    // 600 × 900 pictures changing at every texel: one opaque, drawn in two places; one whose
    // alpha changes too, blended (drawing a rounded fragment blended would change the pixels).
    std::vector<Color4B> solidTexels, partTexels;
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 600; ++x) {
            const uint8_t a = uint8_t((x * 13 + y * 7) % 256);
            solidTexels.push_back({uint8_t((x * 7) ^ (y * 3)), uint8_t((x + y) * 5), uint8_t(x * y), 255});
            partTexels.push_back(
                {uint8_t(a * ((x ^ y) & 255) / 255), uint8_t(a * (y % 200) / 255), uint8_t(a / 2), a});
        }
    Texture* solid = keep(picture(600, 900, solidTexels));
    solid->opaque = true, solid->opaqueRows[0] = 0, solid->opaqueRows[1] = 900;
    Texture* part = keep(picture(600, 900, partTexels));
    Texture* bg = keep(picture(2, 2, {kRed, kGreen, kBlue, kWhite}));
    bg->opaque = true, bg->opaqueRows[0] = 0, bg->opaqueRows[1] = 2;
    int salt = 0;
    const auto frame = [&](bool planned) {
        DrawList list;
        rect(list, bg, {0, 0, 640, 1136});
        rect(list, solid, {20.3f, 100.6f, 280.2f, 420.1f});
        rect(list, solid, {330.7f, 500.2f, 280.2f, 420.1f}, {200, 150, 255, 255});  // tinted
        rect(list, part, {150.2f, 300.9f, 280.2f, 420.1f});
        rect(list, nullptr, {0, 0, float(++salt), 1}, {0, 0, 0, 0});
        scenePass(list, 0);
        gl_->setPlanning(planned);
        render(list);
        return frame_;
    };
    const std::vector<uint8_t> sampled = frame(false);
    frame(true);
    const std::vector<uint8_t> copied = frame(true);
    EXPECT_EQ(gl_->drawnCopies(), 2u);
    EXPECT_EQ(gl_->lastPlan().modes[3], DrawMode::Blended);
    EXPECT_LE(mostApart(copied, sampled), 1);
    EXPECT_FALSE(solid->evicted) << "with nowhere to ask it back from, it is kept";
}

TEST_F(RendererTest, APictureReachingPastATallFrameIsDrawnFromACopyInTilesAndATallOneIsNotReadWhileItServes) {
    // A full-size frame: the copies (640 × 1136) are taller than one tile may be.
    std::unique_ptr<GlRenderer> gl = designRenderer(640, 1136);
    ASSERT_TRUE(gl->ok());
    // Hands back the whole picture, or for a tall one the rows asked for, as the texture cache does.
    struct Source : PictureSource {
        GlRenderer* gl = nullptr;
        std::map<const Texture*, std::vector<Color4B>> texels;
        std::map<const Texture*, int> asked;
        void restore(Texture& tex) override {
            ++asked[&tex];
            const bool rows = tex.bandable() && tex.wantRows[1] > tex.wantRows[0];
            const int y0 = rows ? tex.wantRows[0] : 0, y1 = rows ? tex.wantRows[1] : tex.height;
            tex.evicted = false;
            tex.banded = y0 > 0 || y1 < tex.height;
            tex.visibleRows[0] = 0, tex.visibleRows[1] = tex.height;
            tex.storeX = 0, tex.storeY = y0, tex.storeW = tex.width, tex.storeH = y1 - y0;
            tex.pixels.clear();
            const std::vector<Color4B>& all = texels.at(&tex);
            for (size_t i = size_t(y0) * size_t(tex.width); i < size_t(y1) * size_t(tex.width); ++i)
                tex.pixels.insert(tex.pixels.end(), {all[i].r, all[i].g, all[i].b, all[i].a});
            gl->textureCreated(tex);
        }
        bool canRestore(const Texture& tex) const override { return texels.count(&tex) > 0; }
    } source;
    source.gl = gl.get();
    gl->setPictureSource(&source);
    const auto unread = [&](const char* name, int w, int h) {
        auto t = std::make_unique<Texture>();
        t->name = name;
        t->width = w, t->height = h;
        t->evicted = true;
        t->opaque = true, t->opaqueRows[0] = 0, t->opaqueRows[1] = h;
        source.texels[t.get()] = detailTexels(w, h);
        return keep(std::move(t));
    };
    Texture* back = unread("back.png", 900, 1500);
    Texture* page = unread("page.png", 1200, 4096);
    ASSERT_FALSE(back->bandable());
    ASSERT_TRUE(page->bandable());

    int salt = 0;
    const auto frame = [&](const Texture* tex, Rect at, bool planned) {
        return frameOver(*gl, tex, at, planned, salt);
    };
    struct Case {
        const char* name;
        Texture* tex;
        Rect at, scrolled;  // still, then moved
    };
    const Case cases[] = {
        {"a background reaching past the frame on every side",
         back,
         {-130, -182, 900, 1500},
         {-130, -170, 900, 1500}},
        {"a tall page drawn at half its size, scrolled",
         page,
         {0, -40, 640, 2184.5f},
         {0, -700, 640, 2184.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> sampled = frame(c.tex, c.at, false);
        EXPECT_LE(mostApart(frame(c.tex, c.at, true), sampled), 1);
        EXPECT_EQ(gl->drawnCopies(), 0u) << "first seen: drawn as listed";
        EXPECT_LE(mostApart(frame(c.tex, c.at, true), sampled), 1);
        EXPECT_EQ(gl->drawnCopies(), 1u);
        EXPECT_EQ(gl->drawnCopyBytes(), size_t(640) * 1136 * 4) << "the frame's pixels, not the picture's";
        EXPECT_TRUE(c.tex->evicted) << "its own copy is let go while the copy serves";
        const int asked = source.asked[c.tex];
        EXPECT_LE(mostApart(frame(c.tex, c.at, true), sampled), 1);
        EXPECT_LE(mostApart(frame(c.tex, c.at, true), sampled), 1);
        EXPECT_EQ(source.asked[c.tex], asked) << "not read again while its copy serves";
        EXPECT_TRUE(c.tex->evicted);

        const std::vector<uint8_t> moved = frame(c.tex, c.scrolled, false);
        EXPECT_GT(mostApart(moved, sampled), 1) << "the move shows";
        EXPECT_EQ(source.asked[c.tex], asked + 1) << "moved: read again";
        EXPECT_LE(mostApart(frame(c.tex, c.scrolled, true), moved), 1);
        if (c.tex->bandable()) {
            EXPECT_LT(c.tex->storedHeight(), c.tex->height * 3 / 4) << "a band, not all of it";
        }
    }
    for (Texture* t : {back, page}) gl->textureDestroyed(*t);
    gl->setPictureSource(nullptr);
}

TEST_F(RendererTest, APictureNotHeldIsCopiedBandByBandAsItIsReadAndNeverHeldWhole) {
    std::unique_ptr<GlRenderer> gl = designRenderer(640, 1136);
    ASSERT_TRUE(gl->ok());
    // Hands the stored rows over in bands of 32, as the texture cache streams a file it knows;
    // `failAt` > 0: the file turns out damaged at that band, and the picture shows nothing.
    struct Streamer : PictureSource {
        GlRenderer* gl = nullptr;
        std::map<const Texture*, std::vector<Color4B>> texels;
        std::map<const Texture*, int> asked;
        int failAt = 0;
        void restore(Texture& tex) override {
            ++asked[&tex];
            tex.evicted = false;
            const bool rows = tex.bandable() && tex.wantRows[1] > tex.wantRows[0];
            const int y0 = rows ? tex.wantRows[0] : 0, y1 = rows ? tex.wantRows[1] : tex.height;
            tex.banded = y0 > 0 || y1 < tex.height;
            tex.visibleRows[0] = 0, tex.visibleRows[1] = tex.height;
            tex.storeX = 0, tex.storeY = y0, tex.storeW = tex.width, tex.storeH = y1 - y0;
            tex.pixels.clear();
            tex.staging = nullptr;
            gl->textureCreated(tex);
            const std::vector<Color4B>& all = texels.at(&tex);
            std::vector<uint8_t> band;
            for (int y = y0, n = 1; y < y1; y += 32, ++n) {
                if (n == failAt) {
                    gl->textureDestroyed(tex);
                    static const uint8_t clear[4] = {0, 0, 0, 0};
                    tex.storeX = tex.storeY = 0, tex.storeW = tex.storeH = 1;
                    tex.opaque = false;
                    tex.staging = clear;
                    gl->textureCreated(tex);
                    tex.staging = nullptr;
                    return;
                }
                band.clear();
                const int e = std::min(y + 32, y1);
                for (size_t i = size_t(y) * size_t(tex.width); i < size_t(e) * size_t(tex.width); ++i)
                    band.insert(band.end(), {all[i].r, all[i].g, all[i].b, all[i].a});
                gl->textureRows(tex, y - y0, e - y, band.data());
            }
        }
        bool canRestore(const Texture& tex) const override { return texels.count(&tex) > 0; }
    } source;
    source.gl = gl.get();
    gl->setPictureSource(&source);
    int salt = 0;
    const auto frame = [&](const Texture* tex, Rect at, bool planned) {
        return frameOver(*gl, tex, at, planned, salt);
    };
    struct Case {
        const char* name;
        const char* file;
        int w, h;
        Rect at, moved;
        int failAt;
    };
    const Case cases[] = {
        {"a background reaching past the frame",
         "back.png",
         900,
         1500,
         {-130, -182, 900, 1500},
         {-130, -170, 900, 1500},
         0},
        {"a tall page drawn at half its size",
         "page.png",
         1200,
         4096,
         {0, -40, 640, 2184.5f},
         {0, -700, 640, 2184.5f},
         0},
        {"a page whose file breaks half way",
         "page.png",
         1200,
         4096,
         {0, -40, 640, 2184.5f},
         {0, -700, 640, 2184.5f},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same picture held whole, drawn as listed, is what the copy must show.
        auto wholeTex = picture(c.w, c.h, detailTexels(c.w, c.h));
        const std::vector<uint8_t> sampled = frame(wholeTex.get(), c.at, false);
        const std::vector<uint8_t> movedSampled = frame(wholeTex.get(), c.moved, false);
        gl->textureDestroyed(*wholeTex);

        auto t = std::make_unique<Texture>();
        t->name = c.file;
        t->width = c.w, t->height = c.h;
        t->evicted = true;
        t->opaque = true, t->opaqueRows[0] = 0, t->opaqueRows[1] = c.h;
        source.texels[t.get()] = detailTexels(c.w, c.h);
        source.failAt = c.failAt;
        Texture* tex = keep(std::move(t));

        const std::vector<uint8_t> first = frame(tex, c.at, true);
        EXPECT_EQ(source.asked[tex], 1);
        if (c.failAt) {
            // The damaged picture shows nothing: only what is drawn over it.
            const std::vector<uint8_t> bare = frame(nullptr, {0, 0, 0, 0}, false);
            EXPECT_EQ(mostApart(first, bare), 0);
            gl->textureDestroyed(*tex);
            continue;
        }
        EXPECT_EQ(gl->drawnCopies(), 1u) << "copied as it was read, at first sight";
        EXPECT_TRUE(tex->evicted) << "its copy holds all that shows of it";
        EXPECT_EQ(tex->handle, 0u);
        EXPECT_LE(mostApart(first, sampled), 1);
        EXPECT_LE(mostApart(frame(tex, c.at, true), sampled), 1);
        EXPECT_EQ(source.asked[tex], 1) << "not read again while its copy serves";

        EXPECT_LE(mostApart(frame(tex, c.moved, true), movedSampled), 1);
        EXPECT_EQ(source.asked[tex], 2) << "moved: read to be drawn as listed";
        EXPECT_FALSE(tex->evicted);
        gl->textureDestroyed(*tex);
    }
    gl->setPictureSource(nullptr);
}
