// Texture cache: pictures leave the cache once the scene that showed them has left, while the
// scenes still alive (running, beneath a pushed one, or coming in) and any sprite held outside
// the scene graph keep theirs; a renderer that keeps no CPU copy is handed only what shows;
// each engine's cache reads its pictures through that engine's own search path.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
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

TEST(TextureCache, EachEngineReadsPicturesThroughItsOwnSearchPath) {
    test::Harness older;
    older.writePicture("only-older.png", 3, 2);
    test::Harness newer;  // the current engine from here on
    newer.writePicture("only-newer.png", 5, 1);
    const Texture* mine = older.engine().textures.get("only-older.png");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->width, 3);
    EXPECT_EQ(older.engine().textures.get("only-newer.png"), nullptr);
    EXPECT_EQ(newer.engine().textures.get("only-older.png"), nullptr);
    EXPECT_NE(newer.engine().textures.get("only-newer.png"), nullptr);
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

namespace {

// A renderer that, like the GL one, can be handed a picture band by band; it keeps what it got
// as the stored part, and counts the ways it was filled.
struct BandRenderer : Renderer {
    std::vector<uint8_t> stored;  // of the picture handed over last
    int box[4] = {};
    int whole = 0, bands = 0, destroyed = 0;
    std::map<std::string, std::vector<uint8_t>> byName;  // what each picture has now
    std::vector<std::string> restored;
    bool fillsByRows() const override { return true; }
    bool restoresPictures() const override { return true; }
    bool keepsPixels() const override { return false; }
    void textureCreated(Texture& tex) override {
        const size_t n = size_t(tex.storedWidth()) * size_t(tex.storedHeight()) * 4;
        if (tex.staging) {
            stored.assign(tex.staging, tex.staging + n);
            ++whole;
        } else {
            stored.assign(n, 0xAB);  // storage only: what no band fills shows up
        }
        box[0] = tex.storeX, box[1] = tex.storeY, box[2] = tex.storedWidth(), box[3] = tex.storedHeight();
        tex.handle = 1;
        byName[tex.name] = stored;
    }
    void textureRows(Texture& tex, int y, int rows, const uint8_t* px) override {
        const size_t rowBytes = size_t(tex.storedWidth()) * 4;
        std::copy_n(px, rowBytes * size_t(rows), stored.begin() + std::ptrdiff_t(rowBytes * size_t(y)));
        ++bands;
        byName[tex.name] = stored;
    }
    void textureDestroyed(Texture& tex) override {
        ++destroyed;
        tex.handle = 0;
        byName.erase(tex.name);
    }
    // As the GL renderer does: a dropped picture is asked back for just before it is drawn.
    void renderFrame(const DrawList& list) override {
        for (const DrawCommand& c : list.commands) {
            auto* tex = const_cast<Texture*>(c.texture);
            if (!tex || !tex->evicted) continue;
            restored.push_back(tex->name);
            if (pictureSource_) pictureSource_->restore(*tex);
        }
    }
};

// A harness drawing through a BandRenderer.
struct BandHarness {
    BandRenderer renderer;
    test::Harness h{[this] {
        test::HarnessOptions o;
        o.renderer = &renderer;
        return o;
    }()};
};

// Pictures are read once they are drawn: shows one for a frame.
Ref<Sprite> shownOnce(test::Harness& h, const char* file) {
    Ref<Sprite> s = Sprite::create(file);
    Ref<Scene> scene = Scene::create();
    scene->addChild(s);
    h.runScene(scene);
    h.frames(1);
    return s;
}

// Shows a picture, lets it go and forgets nothing but the picture itself.
void loadAndRelease(test::Harness& h, const char* file) {
    shownOnce(h, file);
    h.runScene(Scene::create());
    h.frames(1);
    h.engine().textures.releaseUnused();
}

}  // namespace

TEST(TextureCache, APictureLoadedAgainGoesToTheRendererInBandsAndComesOutTheSame) {
    struct Case {
        const char* name;
        int w, h, x, y, fw, fh;  // picture and its visible rectangle
    };
    const Case cases[] = {
        {"a small figure in a tall window: only its part, several bands", 40, 300, 10, 20, 6, 200},
        {"visible all over: stored whole", 30, 90, 0, 0, 30, 90},
        {"one colour: a single texel", 40, 30, 0, 0, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandHarness bh;
        BandRenderer& renderer = bh.renderer;
        test::Harness& h = bh.h;
        writePng(h.assetDir() + "/fig.png", c.w, c.h, c.x, c.y, c.fw, c.fh, {200, 100, 50, 128});
        // A picture of one colour says which (premultiplied), on both loads: a shade of it can be
        // drawn by darkening what lies beneath.
        const bool oneColour = c.fw == c.w && c.fh == c.h;
        const std::vector<uint8_t> colour =
            oneColour ? std::vector<uint8_t>{100, 50, 25, 128} : std::vector<uint8_t>{0, 0, 0, 0};
        const auto saysItsColour = [&](const Texture& t) {
            EXPECT_EQ(t.oneColour, oneColour);
            EXPECT_EQ(std::vector<uint8_t>(t.colour, t.colour + 4), colour);
        };
        saysItsColour(*shownOnce(h, "fig.png")->getTexture());
        loadAndRelease(h, "fig.png");
        ASSERT_EQ(renderer.whole, 1);
        const std::vector<uint8_t> first = renderer.stored;
        const std::vector<int> firstBox(renderer.box, renderer.box + 4);

        Ref<Sprite> again = Sprite::create("fig.png");
        ASSERT_NE(again->getTexture(), nullptr);
        EXPECT_EQ(again->getContentSize(), Size(float(c.w), float(c.h)));
        EXPECT_TRUE(again->getTexture()->evicted);  // nothing read until it is drawn
        EXPECT_EQ(renderer.whole + renderer.bands, 1);
        again = shownOnce(h, "fig.png");
        EXPECT_FALSE(again->getTexture()->evicted);
        saysItsColour(*again->getTexture());
        EXPECT_EQ(std::vector<int>(renderer.box, renderer.box + 4), firstBox);
        EXPECT_EQ(renderer.stored, first);
        EXPECT_TRUE(again->getTexture()->pixels.empty());
        if (firstBox[2] * firstBox[3] > 1) {
            EXPECT_EQ(renderer.whole, 1);  // no whole picture was handed over again
            EXPECT_GE(renderer.bands, firstBox[3] > 32 ? 2 : 1);
        }
        EXPECT_EQ(renderer.destroyed, 1);  // only the release between the two loads
    }
}

TEST(TextureCache, APictureThatChangedSinceItsFirstLoadIsLoadedWholeAgain) {
    struct Case {
        const char* name;
        int w, h, x, y, fw, fh;  // the file as it is the second time
    };
    // First time: 40 × 300, visible only at (10, 20) 6 × 200.
    const Case cases[] = {
        {"another size", 40, 320, 10, 20, 6, 200},
        {"visible beyond the part it had", 40, 300, 10, 20, 6, 260},
        {"visible left of it", 40, 300, 2, 20, 14, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandHarness bh;
        BandRenderer& renderer = bh.renderer;
        test::Harness& h = bh.h;
        writePng(h.assetDir() + "/fig.png", 40, 300, 10, 20, 6, 200, {200, 100, 50, 255});
        loadAndRelease(h, "fig.png");
        writePng(h.assetDir() + "/fig.png", c.w, c.h, c.x, c.y, c.fw, c.fh, {0, 90, 0, 255});
        Ref<Sprite> again = shownOnce(h, "fig.png");
        ASSERT_NE(again->getTexture(), nullptr);
        // The picture takes its new size; a sprite made before it was read keeps the old one.
        EXPECT_EQ(again->getTexture()->width, c.w);
        EXPECT_EQ(again->getTexture()->height, c.h);
        EXPECT_EQ(renderer.whole, 2);
        EXPECT_TRUE(h.logContains("\"fig.png\" is not as it was when first loaded"));
        // Its new part, margin and all, with the new colour where it shows.
        const int box[4] = {std::max(0, c.x - 1), std::max(0, c.y - 1), 0, 0};
        EXPECT_EQ(renderer.box[0], box[0]);
        EXPECT_EQ(renderer.box[1], box[1]);
        EXPECT_EQ(renderer.box[3], std::min(c.h, c.y + c.fh + 1) - box[1]);
        const size_t inside = (size_t(c.y - box[1]) * size_t(renderer.box[2]) + size_t(c.x - box[0])) * 4;
        EXPECT_EQ(std::vector<uint8_t>(renderer.stored.begin() + std::ptrdiff_t(inside),
                                       renderer.stored.begin() + std::ptrdiff_t(inside) + 4),
                  (std::vector<uint8_t>{0, 90, 0, 255}));
    }
}

TEST(TextureCache, AOneColourPictureWithASecondColourNowIsLoadedWholeAgain) {
    BandHarness bh;
    BandRenderer& renderer = bh.renderer;
    test::Harness& h = bh.h;
    writePng(h.assetDir() + "/flat.png", 40, 30, 0, 0, 40, 30, {0, 0, 0, 255});
    loadAndRelease(h, "flat.png");
    ASSERT_EQ(renderer.box[2] * renderer.box[3], 1);
    // The same size, mostly the same colour, one corner changed.
    std::vector<uint8_t> px(40 * 30 * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 3] = 255;
    px[(29 * 40 + 39) * 4] = 255;
    ASSERT_TRUE(stbi_write_png((h.assetDir() + "/flat.png").c_str(), 40, 30, 4, px.data(), 40 * 4));
    Ref<Sprite> again = shownOnce(h, "flat.png");
    ASSERT_NE(again->getTexture(), nullptr);
    EXPECT_EQ(std::vector<int>(renderer.box, renderer.box + 4), (std::vector<int>{0, 0, 40, 30}));
    EXPECT_EQ(renderer.stored[(29 * 40 + 39) * 4], 255);
    EXPECT_EQ(renderer.stored[0], 0);
}

TEST(TextureCache, ASceneOnItsWayOutHandsBackWhatItDoesNotShowAndItComesBackWhenDrawn) {
    BandHarness bh;
    BandRenderer& renderer = bh.renderer;
    test::Harness& h = bh.h;
    writePng(h.assetDir() + "/shown.png", 40, 300, 10, 20, 6, 200, {200, 100, 50, 128});
    writePng(h.assetDir() + "/hidden.png", 40, 300, 4, 40, 20, 100, {10, 20, 30, 255});
    writePng(h.assetDir() + "/gone.png", 8, 8, 0, 0, 4, 4, {10, 20, 30, 255});
    // The first load of each: the whole picture, to compare with.
    loadAndRelease(h, "hidden.png");
    const std::vector<uint8_t> hiddenFirst = renderer.stored;
    loadAndRelease(h, "gone.png");
    Ref<Scene> a = showing("A", {"shown.png", "hidden.png", "gone.png"});
    h.runScene(a);
    h.frames(1);
    const int wholeBefore = renderer.whole;
    for (const Ref<Node>& n : a->getChildren())
        if (static_cast<Sprite*>(n.get())->getTexture()->name != "shown.png") n->setVisible(false);
    a = nullptr;  // the director holds it from here
    h.frames(1);
    renderer.restored.clear();  // each was read when first drawn

    Texture* shown = h.engine().textures.get("shown.png");
    Texture* hidden = h.engine().textures.get("hidden.png");
    Texture* gone = h.engine().textures.get("gone.png");
    // B shows the two pictures A hides; they stay cached, but lose their copies on the replace.
    h.director().replaceScene(showing("B", {"hidden.png", "gone.png"}));
    EXPECT_TRUE(hidden->evicted);
    EXPECT_TRUE(gone->evicted);
    EXPECT_FALSE(shown->evicted);
    EXPECT_EQ(renderer.byName.count("hidden.png"), 0u);
    EXPECT_EQ(renderer.byName.count("shown.png"), 1u);
    std::remove((h.assetDir() + "/gone.png").c_str());
    h.frames(2);
    EXPECT_EQ(h.runningSceneName(), "B");
    EXPECT_EQ(renderer.restored, (std::vector<std::string>{"hidden.png", "gone.png"}));
    // Read again exactly as it was first stored, with no whole copy handed over.
    EXPECT_FALSE(hidden->evicted);
    EXPECT_EQ(renderer.byName.at("hidden.png"), hiddenFirst);
    EXPECT_EQ(renderer.whole, wholeBefore + 1);  // the one transparent texel only
    // A file gone meanwhile: one transparent texel and a line saying so, not a crash.
    EXPECT_FALSE(gone->evicted);
    EXPECT_EQ(renderer.byName.at("gone.png"), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(h.logContains("cannot read \"gone.png\""));
    EXPECT_EQ(h.engine().textures.contains("shown.png"), false);  // A has left
}

TEST(TextureCache, APictureNotDrawnForAWhileLosesItsCopyAndComesBackWhenShownAgain) {
    BandHarness bh;
    BandRenderer& renderer = bh.renderer;
    test::Harness& h = bh.h;
    writePng(h.assetDir() + "/always.png", 40, 300, 10, 20, 6, 200, {200, 100, 50, 128});
    writePng(h.assetDir() + "/panel.png", 40, 300, 4, 40, 20, 100, {10, 20, 30, 255});
    Ref<Scene> scene = showing("S", {"always.png", "panel.png"});
    Node* panel = scene->getChildren().back().get();
    h.runScene(scene);
    h.frames(1);
    const std::vector<uint8_t> panelFirst = renderer.byName.at("panel.png");
    Texture* always = h.engine().textures.get("always.png");
    Texture* hidden = h.engine().textures.get("panel.png");
    renderer.restored.clear();
    panel->setVisible(false);
    // Hidden for up to the idle length: it keeps its copy.
    h.frames(int(TextureCache::kIdleFrames));
    EXPECT_FALSE(hidden->evicted);
    h.frames(int(TextureCache::kIdleCheckFrames));
    EXPECT_TRUE(hidden->evicted);
    EXPECT_EQ(renderer.byName.count("panel.png"), 0u);
    EXPECT_TRUE(h.engine().textures.contains("panel.png")) << "the scene still holds it";
    EXPECT_FALSE(always->evicted) << "drawn every frame";
    // Shown again: read back from its file as it was stored, before it is drawn.
    panel->setVisible(true);
    h.frames(1);
    EXPECT_EQ(renderer.restored, std::vector<std::string>{"panel.png"});
    EXPECT_FALSE(hidden->evicted);
    EXPECT_EQ(renderer.byName.at("panel.png"), panelFirst);
    h.frames(int(TextureCache::kIdleFrames + TextureCache::kIdleCheckFrames));
    EXPECT_FALSE(hidden->evicted);
    EXPECT_FALSE(always->evicted);
}

TEST(TextureCache, PicturesLetGoOfWithinASceneStayUpToABudgetAndTheLongestUnheldGoFirst) {
    Fixture f;
    f.h.writePicture("held.png", 1024, 1024);  // 4 MB, shown all along: never counts
    const int n = 6;
    for (int i = 1; i <= n; ++i)
        f.h.writePicture("item" + std::to_string(i) + ".png", 512, 512);  // 1 MB each
    Ref<Scene> scene = showing("S", {"held.png"});
    f.h.runScene(scene);
    f.h.frames(1);
    // Items tried one after another, each shown for a frame and then replaced.
    for (int i = 1; i <= n; ++i) {
        Ref<Sprite> item = Sprite::create("item" + std::to_string(i) + ".png");
        scene->addChild(item);
        f.h.frames(1);
        item->removeFromParent();
        item = nullptr;
        f.h.frames(1);
        // Up to the budget, everything let go of stays.
        if (size_t(i) << 20 <= TextureCache::kUnheldBytes) {
            for (int j = 1; j <= i; ++j) EXPECT_TRUE(f.cached(("item" + std::to_string(j) + ".png").c_str()));
        }
    }
    const int kept = int(TextureCache::kUnheldBytes >> 20);
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.cached(("item" + std::to_string(i) + ".png").c_str()), i > n - kept);
    }
    EXPECT_TRUE(f.cached("held.png"));
    // The oldest one left, shown again, becomes the newest let go of: the next to go is the
    // one after it.
    f.h.writePicture("item7.png", 512, 512);
    const std::string oldest = "item" + std::to_string(n - kept + 1) + ".png";
    const std::string next = "item" + std::to_string(n - kept + 2) + ".png";
    for (const std::string& p : {oldest, std::string("item7.png")}) {
        Ref<Sprite> s = Sprite::create(p);
        scene->addChild(s);
        f.h.frames(1);
        s->removeFromParent();
        s = nullptr;
        f.h.frames(1);
    }
    EXPECT_TRUE(f.cached(oldest.c_str()));
    EXPECT_FALSE(f.cached(next.c_str()));
    EXPECT_TRUE(f.cached("item7.png"));
}

TEST(TextureOpacity, APictureIsOpaqueOnlyWhereEveryPixelHasFullAlpha) {
    // Rows of a 3-wide picture by their alphas.
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> rows;
        bool opaque;
        int first, end;
    };
    const Case cases[] = {
        {"all opaque", {{255, 255, 255}, {255, 255, 255}}, true, 0, 2},
        {"one pixel short of full", {{255, 255, 255}, {255, 254, 255}}, false, 0, 1},
        {"rounded corners", {{0, 255, 0}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0}}, false, 1, 3},
        {"the longest run wins",
         {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {9, 255, 255}},
         false,
         2,
         4},
        {"transparent throughout", {{0, 0, 0}, {0, 0, 0}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> px;
        for (const auto& row : c.rows)
            for (uint8_t a : row) px.insert(px.end(), {a, a, a, a});
        bool opaque = !c.opaque;
        int rows[2] = {-1, -1};
        measureOpacity(px.data(), 3, int(c.rows.size()), opaque, rows);
        EXPECT_EQ(opaque, c.opaque);
        EXPECT_EQ(rows[0], c.first);
        EXPECT_EQ(rows[1], c.end);
    }
}

TEST(TextureOpacity, TheCacheTellsOpaquePicturesFromTheRest) {
    test::Harness h;
    h.writePicture("solid.png", 4, 4, {10, 20, 30, 255});
    h.writePicture("veil.png", 4, 4, {10, 20, 30, 200});
    const Texture* solid = h.engine().textures.get("solid.png");
    const Texture* veil = h.engine().textures.get("veil.png");
    ASSERT_TRUE(solid && veil);
    EXPECT_TRUE(solid->opaque);
    EXPECT_EQ(solid->opaqueRows[1], 4);
    EXPECT_FALSE(veil->opaque);
    EXPECT_EQ(veil->opaqueRows[1], 0);
    EXPECT_NE(solid->serial, veil->serial);
}

TEST(TextureOpacity, RowSpansRunFromTheFirstToTheLastPixelThatShows) {
    // Alphas of a 5-wide picture, row by row, and the columns each row shows.
    const std::vector<std::vector<uint8_t>> rows = {
        {0, 0, 0, 0, 0}, {0, 9, 0, 0, 0}, {0, 9, 0, 9, 0}, {255, 0, 0, 0, 1}, {0, 0, 0, 0, 255}};
    std::vector<uint8_t> px;
    for (const auto& row : rows)
        for (uint8_t a : row) px.insert(px.end(), {0, 0, 0, a});
    EXPECT_EQ(measureRowSpans(px.data(), 5, 5), (std::vector<uint16_t>{0, 0, 1, 2, 1, 4, 0, 5, 4, 5}));
}

TEST(TextureOpacity, OpaqueRectanglesAreTheLargestAndTheOneAddingMostBeyondIt) {
    // A w × h picture, opaque except where `clear` says.
    struct Case {
        const char* what;
        int w, h;
        std::function<bool(int, int)> clear;
        int first[4], second[4];
    };
    const Case cases[] = {
        {"a tall card with rounded corners: a wide and a tall rectangle",
         20,
         30,
         [](int x, int y) { return (x < 3 || x >= 17) && (y < 3 || y >= 27); },
         {0, 3, 20, 24},
         {3, 0, 14, 30}},
        {"a frame round a window: its widest side first, then the side adding most",
         20,
         20,
         [](int x, int y) { return x >= 4 && x < 16 && y >= 8 && y < 16; },
         {0, 0, 20, 8},
         {0, 16, 20, 4}},
        {"a notch in one side: what a second would add is under an eighth of the first",
         40,
         16,
         [](int x, int y) { return x == 20 && y == 0; },
         {0, 1, 40, 15},
         {0, 0, 0, 0}},
        {"transparent throughout", 16, 16, [](int, int) { return true; }, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"too small to bother", 15, 40, [](int x, int) { return x == 0; }, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> px;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint8_t a = c.clear(x, y) ? 200 : 255;
                px.insert(px.end(), {a, a, a, a});
            }
        int rects[2][4];
        std::fill(&rects[0][0], &rects[0][0] + 8, -1);
        measureOpaqueRects(px.data(), c.w, c.h, rects);
        EXPECT_EQ(std::vector<int>(rects[0], rects[0] + 4), std::vector<int>(c.first, c.first + 4));
        EXPECT_EQ(std::vector<int>(rects[1], rects[1] + 4), std::vector<int>(c.second, c.second + 4));
    }
}

TEST(TextureOpacity, APicturesOpaqueRectanglesAreKeptForItsNextLoadAndMeasuredAgainWhenItChanged) {
    // A 32 × 32 card with transparent 4-pixel corners; then the same card with a veil over one
    // pixel of its top edge, outside its fully opaque rows but inside its tall rectangle.
    const auto writeCard = [](const std::string& path, bool veiled) {
        std::vector<uint8_t> px;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool corner = (x < 4 || x >= 28) && (y < 4 || y >= 28);
                px.insert(px.end(), {200, 100, 50,
                                     uint8_t(corner                        ? 0
                                             : veiled && x == 16 && y == 1 ? 128
                                                                           : 255)});
            }
        ASSERT_TRUE(stbi_write_png(path.c_str(), 32, 32, 4, px.data(), 32 * 4));
    };
    const auto rectsOf = [](const Texture* t) {
        return std::vector<int>(&t->opaqueRects[0][0], &t->opaqueRects[0][0] + 8);
    };
    const std::vector<int> card{0, 4, 32, 24, 4, 0, 24, 32};
    BandHarness bh;
    test::Harness& h = bh.h;
    writeCard(h.assetDir() + "/card.png", false);
    loadAndRelease(h, "card.png");
    Ref<Sprite> again = Sprite::create("card.png");
    ASSERT_NE(again->getTexture(), nullptr);
    EXPECT_TRUE(again->getTexture()->evicted);
    EXPECT_EQ(rectsOf(again->getTexture()), card) << "known before it is read";
    again = shownOnce(h, "card.png");
    EXPECT_EQ(rectsOf(again->getTexture()), card);
    EXPECT_EQ(bh.renderer.whole, 1) << "read again in bands";

    // Changed behind the cache's back: it must no longer be taken to hide its middle.
    writeCard(h.assetDir() + "/card.png", true);
    again = nullptr;
    loadAndRelease(h, "card.png");
    again = shownOnce(h, "card.png");
    EXPECT_EQ(bh.renderer.whole, 2) << "loaded whole again";
    const Texture* t = again->getTexture();
    for (const int* k : t->opaqueRects)
        EXPECT_FALSE(k[2] > 0 && k[0] <= 16 && 16 < k[0] + k[2] && k[1] <= 1 && 1 < k[1] + k[3])
            << "a rectangle holds the veiled pixel";
}

TEST(TextureCache, ATallPictureIsReadAndHeldOnlyForTheRowsAsked) {
    // 16 × 2400, opaque, each row its own colour.
    constexpr int kW = 16, kH = 2400;
    const auto colourOf = [](int y) { return std::array<uint8_t, 4>{uint8_t(y), uint8_t(y >> 8), 77, 255}; };
    struct Case {
        const char* name;
        int want[2];
        int held[2];
        bool banded;
    };
    const Case cases[] = {
        {"a band in the middle", {1000, 1200}, {1000, 1200}, true},
        {"a band reaching past the bottom", {2300, 2600}, {2300, 2400}, true},
        {"every row: held whole", {0, kH}, {0, kH}, false},
    };
    for (const Case& c : cases) {
        for (bool again : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (again ? ", loaded again" : ", first load"));
            BandHarness bh;
            BandRenderer& renderer = bh.renderer;
            test::Harness& h = bh.h;
            std::vector<uint8_t> px;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const auto colour = colourOf(y);
                    px.insert(px.end(), colour.begin(), colour.end());
                }
            stbi_write_png((h.assetDir() + "/tall.png").c_str(), kW, kH, 4, px.data(), kW * 4);
            TextureCache& cache = h.engine().textures;
            Texture* tex = cache.get("tall.png");
            ASSERT_NE(tex, nullptr);
            ASSERT_TRUE(tex->evicted);
            if (again) {
                cache.restore(*tex);  // whole, the first time
                ASSERT_EQ(cache.evictUndrawn(DrawList{}), 1u);
            }
            const int wholeBefore = renderer.whole;
            tex->wantRows[0] = c.want[0], tex->wantRows[1] = c.want[1];
            cache.restore(*tex);
            tex->wantRows[0] = tex->wantRows[1] = 0;
            EXPECT_FALSE(tex->evicted);
            EXPECT_EQ(tex->banded, c.banded);
            EXPECT_EQ(tex->width, kW);
            EXPECT_EQ(tex->height, kH);
            EXPECT_TRUE(tex->opaque);
            EXPECT_EQ(tex->storeY, c.held[0]);
            EXPECT_EQ(tex->storedHeight(), c.held[1] - c.held[0]);
            EXPECT_EQ(tex->storedWidth(), kW);
            EXPECT_EQ(tex->visibleRows[1] - tex->visibleRows[0], kH);
            // Read again row by row from the file (no whole picture handed over), or at first.
            EXPECT_EQ(renderer.whole - wholeBefore, again ? 0 : 1);
            ASSERT_EQ(renderer.stored.size(), size_t(kW) * size_t(c.held[1] - c.held[0]) * 4);
            int wrong = 0;
            for (int y = c.held[0]; y < c.held[1]; ++y) {
                const auto colour = colourOf(y);
                for (int x = 0; x < kW; ++x)
                    wrong += !std::equal(
                        colour.begin(), colour.end(),
                        renderer.stored.begin() + std::ptrdiff_t((size_t(y - c.held[0]) * kW + x) * 4));
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}
