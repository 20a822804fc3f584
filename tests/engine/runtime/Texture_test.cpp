// Texture cache: pictures leave the cache once the scene that showed them has left, while the
// scenes still alive (running, beneath a pushed one, or coming in) and any sprite held outside
// the scene graph keep theirs; a renderer that keeps no CPU copy is handed only what shows.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

Ref<Scene> showing(const std::string& name, std::initializer_list<const char*> pictures) {
    Ref<Scene> s = Scene::create();
    s->setName(name);
    for (const char* p : pictures) s->addChild(Sprite::create(p));
    return s;
}

struct Fixture {
    test::Harness h;
    Fixture() {
        for (const char* p : {"a.png", "b.png", "shared.png"}) h.writePicture(p, 4, 4);
    }
    bool cached(const char* p) { return h.engine().textures.contains(p); }
};

}  // namespace

TEST(TextureCache, PicturesOfALeftSceneAreReleasedAndTheRestStay) {
    struct Case {
        const char* how;
        std::function<void(Director&, Ref<Scene>)> leave;
        int framesAfter;
    };
    const Case cases[] = {
        {"replace", [](Director& d, Ref<Scene> b) { d.replaceScene(std::move(b)); }, 1},
        {"replace with a 0.5 s fade",
         [](Director& d, Ref<Scene> b) { d.replaceScene(std::move(b), Transition::fade(0.5f)); }, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fixture f;
        f.h.runScene(showing("A", {"a.png", "shared.png"}));
        c.leave(f.h.director(), showing("B", {"b.png", "shared.png"}));
        f.h.frames(1);
        // While A is still going out (or before the frame's scene change) its pictures stay.
        if (c.framesAfter > 1) {
            EXPECT_TRUE(f.cached("a.png"));
        }
        f.h.frames(c.framesAfter);
        EXPECT_EQ(f.h.runningSceneName(), "B");
        EXPECT_FALSE(f.cached("a.png"));
        EXPECT_TRUE(f.cached("b.png"));
        EXPECT_TRUE(f.cached("shared.png"));
    }
}

TEST(TextureCache, APoppedSceneTakesOnlyItsOwnPicturesAway) {
    Fixture f;
    f.h.runScene(showing("A", {"a.png"}));
    f.h.director().pushScene(showing("B", {"b.png", "a.png"}));
    f.h.frames(2);
    f.h.director().popScene();
    f.h.frames(2);
    EXPECT_EQ(f.h.runningSceneName(), "A");
    EXPECT_TRUE(f.cached("a.png"));  // the scene beneath still shows it
    EXPECT_FALSE(f.cached("b.png"));
}

TEST(TextureCache, ASpriteHeldOutsideTheSceneGraphKeepsItsPicture) {
    Fixture f;
    Ref<Sprite> kept = Sprite::create("a.png");
    Texture* before = kept->getTexture();
    f.h.runScene(showing("A", {"a.png"}));
    f.h.director().replaceScene(showing("B", {"b.png"}));
    f.h.frames(2);
    // Still cached and the very same picture: nothing the sprite points at was freed.
    EXPECT_TRUE(f.cached("a.png"));
    EXPECT_EQ(kept->getTexture(), before);
    EXPECT_EQ(kept->getTexture()->width, 4);
    kept.reset();
    f.h.director().replaceScene(showing("C", {"b.png"}));
    f.h.frames(2);
    EXPECT_FALSE(f.cached("a.png"));
    // A released picture loads again when a new sprite asks for it.
    Ref<Sprite> again = Sprite::create("a.png");
    EXPECT_TRUE(f.cached("a.png"));
    EXPECT_EQ(again->getContentSize().width, 4.f);
}

namespace {

// A renderer that takes its own copy of each picture and keeps none in the engine, as the GL
// renderer does; it records what it was handed.
struct UploadingRenderer : Renderer {
    bool keeps = false;
    std::vector<uint8_t> uploaded;
    int box[4] = {};
    void textureCreated(Texture& tex) override {
        const size_t n = size_t(tex.storedWidth()) * size_t(tex.storedHeight()) * 4;
        const uint8_t* src = tex.pixels.empty() ? tex.staging : tex.pixels.data();
        uploaded.assign(src, src + n);
        box[0] = tex.storeX, box[1] = tex.storeY, box[2] = tex.storedWidth(), box[3] = tex.storedHeight();
        tex.handle = 1;
    }
    bool keepsPixels() const override { return keeps; }
};

// An RGBA picture file of w × h, transparent but for a `fill` rectangle (x, y, fw, fh).
void writePng(const std::string& path, int w, int h, int x, int y, int fw, int fh, Color4B fill) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int j = y; j < y + fh; ++j)
        for (int i = x; i < x + fw; ++i) {
            uint8_t* p = &px[(size_t(j) * w + i) * 4];
            p[0] = fill.r, p[1] = fill.g, p[2] = fill.b, p[3] = fill.a;
        }
    stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
}

}  // namespace

TEST(TextureCache, ARendererThatKeepsNoCopyGetsOnlyThePartThatShows) {
    struct Case {
        const char* name;
        int w, h, x, y, fw, fh;  // picture and its visible rectangle
        bool keeps;              // the renderer wants the pixels kept
        int box[4];              // what is stored: x, y, w, h
    };
    const Case cases[] = {
        {"a small figure in a large window: its box and a transparent margin",
         40,
         30,
         10,
         8,
         4,
         3,
         false,
         {9, 7, 6, 5}},
        {"a figure touching the edge: no margin there", 40, 30, 0, 0, 4, 3, false, {0, 0, 5, 4}},
        {"one colour all over: a single texel", 40, 30, 0, 0, 40, 30, false, {0, 0, 1, 1}},
        {"mostly visible: stored whole", 40, 30, 2, 2, 36, 26, false, {0, 0, 40, 30}},
        {"a renderer that keeps pixels: stored whole", 40, 30, 10, 8, 4, 3, true, {0, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadingRenderer renderer;
        renderer.keeps = c.keeps;
        test::HarnessOptions o;
        o.renderer = &renderer;
        test::Harness h(o);
        writePng(h.assetDir() + "/fig.png", c.w, c.h, c.x, c.y, c.fw, c.fh, {200, 100, 50, 255});
        Ref<Sprite> s = Sprite::create("fig.png");
        ASSERT_NE(s->getTexture(), nullptr);
        // Drawn and measured as the whole picture either way.
        EXPECT_EQ(s->getContentSize(), Size(float(c.w), float(c.h)));
        EXPECT_EQ(std::vector<int>(renderer.box, renderer.box + 4), std::vector<int>(c.box, c.box + 4));
        EXPECT_EQ(s->getTexture()->pixels.empty(), !c.keeps);
        // The stored part holds the visible texels where they were.
        const int vx = c.x - c.box[0], vy = c.y - c.box[1];
        if (c.box[2] > 1) {
            ASSERT_GE(renderer.uploaded.size(), size_t(c.box[2]) * c.box[3] * 4);
            EXPECT_EQ(renderer.uploaded[(size_t(vy) * c.box[2] + vx) * 4 + 3], 255);
            if (c.box[0] < c.x) {
                EXPECT_EQ(renderer.uploaded[(size_t(vy) * c.box[2]) * 4 + 3], 0);  // the margin
            }
        } else {
            EXPECT_EQ(renderer.uploaded[3], 255);
        }
    }
}

TEST(TextureCache, PicturesOfEveryChannelLayoutLoadAsPremultipliedRgba) {
    // 3 × 2 pictures of grey, grey and alpha, RGB and RGBA texels, as picture files store them.
    struct Case {
        const char* name;
        int channels;
        std::vector<uint8_t> stored;
        std::vector<uint8_t> rgba;  // premultiplied, top row first
    };
    const Case cases[] = {
        {"grey", 1, {0, 128, 255, 10, 20, 30}, {0,  0,  0,  255, 128, 128, 128, 255, 255, 255, 255, 255,
                                                10, 10, 10, 255, 20,  20,  20,  255, 30,  30,  30,  255}},
        {"grey and alpha",
         2,
         {200, 255, 200, 0, 200, 128, 0, 255, 255, 255, 100, 51},
         {200, 200, 200, 255, 0,   0,   0,   0,   100, 100, 100, 128,
          0,   0,   0,   255, 255, 255, 255, 255, 20,  20,  20,  51}},
        {"RGB",
         3,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"RGBA",
         4,
         {255, 255, 255, 128, 10, 20, 30, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 64, 9, 9, 9, 9},
         {128, 128, 128, 128, 10, 20, 30, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 64, 0, 64, 0, 0, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        const std::string file = h.assetDir() + "/p.png";
        ASSERT_TRUE(stbi_write_png(file.c_str(), 3, 2, c.channels, c.stored.data(), 3 * c.channels));
        Ref<Sprite> s = Sprite::create("p.png");
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_EQ(s->getContentSize(), Size(3, 2));
        EXPECT_EQ(s->getTexture()->pixels, c.rgba);
    }
}
