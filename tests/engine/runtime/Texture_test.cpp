// Texture cache: pictures leave the cache once the scene that showed them has left, while the
// scenes still alive (running, beneath a pushed one, or coming in) and any sprite held outside
// the scene graph keep theirs.
#include <gtest/gtest.h>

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
