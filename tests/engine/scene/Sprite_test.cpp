// Pictures: texture cache, sprite sizes, missing files, frame animations, and what a frame's draw
// list holds.
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/action/Action.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Widget.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

class SpriteTest : public test::HarnessTest {};

}  // namespace

// The picture is 6 x 4 with four bytes per pixel, so the texture holds 96 bytes. Colours are
// stored already multiplied by alpha: red 200 at alpha 128 becomes 100, while the alpha byte keeps
// its 128.
TEST_F(SpriteTest, PictureSizeAndPremultipliedPixels) {
    h.writePicture("half.png", 6, 4, {200, 100, 50, 128});
    Ref<Sprite> s = Sprite::create("half.png");
    EXPECT_EQ(s->getContentSize(), Size(6, 4));
    ASSERT_NE(s->getTexture(), nullptr);
    const auto& px = s->getTexture()->pixels;
    ASSERT_EQ(px.size(), 6u * 4u * 4u);
    EXPECT_EQ(px[0], 100);  // 200 * 128 / 255
    EXPECT_EQ(px[3], 128);
    // The cache hands out one texture per file.
    EXPECT_EQ(Sprite::create("half.png")->getTexture(), s->getTexture());
}

// Two sprites ask for the same absent file, yet one log line is expected, so a failed load must be
// remembered just as a good one is. The sprite still reports the name it was given, although it
// has no texture.
TEST_F(SpriteTest, MissingPictureGivesZeroSizeAndOneLogLine) {
    Ref<Sprite> a = Sprite::create("no_such_picture.png");
    Ref<Sprite> b = Sprite::create("no_such_picture.png");
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTextureFile(), "no_such_picture.png");
    EXPECT_EQ(h.logCount("no_such_picture.png"), 1u);
    // This file exists but does not decode; it has to end like an absent one, with zero size and a
    // single log line.
    h.writeFile("broken.png", "not a picture");
    EXPECT_EQ(Sprite::create("broken.png")->getContentSize(), Size(0, 0));
    EXPECT_EQ(h.logCount("broken.png"), 1u);
    // Drawn, a missing picture emits nothing and does not crash.
    h.runScene(Scene::create());
    h.runningScene()->addChild(a);
    h.frames(1);
    EXPECT_TRUE(h.director().getDrawList().commands.empty());
}

TEST_F(SpriteTest, NewPictureResetsContentSize) {
    h.writePicture("a.png", 10, 20);
    h.writePicture("b.png", 3, 5);
    Ref<Sprite> s = Sprite::create("a.png");
    // A size set by hand, different from both pictures, shows that the next setTexture overwrites
    // it instead of keeping it.
    s->setContentSize({100, 100});
    s->setTexture("b.png");
    EXPECT_EQ(s->getContentSize(), Size(3, 5));
    s->setTexture("");
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, FrameAnimationKeepsTheLastFrame) {
    // The widths are 10, 20 and 30, so the content size at the end tells which frame the sprite
    // stopped on.
    for (int i = 1; i <= 3; ++i) h.writePicture("frame_" + std::to_string(i) + ".png", 10 * i, 10);
    h.runScene(Scene::create());
    Sprite* s = h.runningScene()->addChild(Sprite::create("frame_1.png"));
    Ref<Animation> anim = Animation::create();
    for (int i = 1; i <= 3; ++i) anim->addSpriteFrameWithFile("frame_" + std::to_string(i) + ".png");
    anim->setDelayPerUnit(0.1f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    s->runAction(act::repeat(act::animate(anim), 2));
    std::vector<std::string> shown;
    // The loop must outlast both runs, 2 x 0.3 = 0.6 seconds, or the action would still be running
    // at the last check.
    for (int i = 0; i < 40; ++i) {
        h.frames(1);
        // Only changes are recorded, so a picture held over many frames counts once, and the jump
        // from frame_3 back to frame_1 marks the second run.
        if (shown.empty() || shown.back() != s->getTextureFile()) shown.push_back(s->getTextureFile());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"frame_1.png", "frame_2.png", "frame_3.png", "frame_1.png",
                                               "frame_2.png", "frame_3.png"}));
    EXPECT_EQ(s->getContentSize(), Size(30, 10));
    EXPECT_FALSE(s->isRunningAction());
}

TEST_F(SpriteTest, DrawListFollowsZOrderOpacityAndBlend) {
    h.writePicture("p.png", 2, 2);
    h.runScene(Scene::create());
    Scene* scene = h.runningScene();
    // Added first but with the higher z, this sprite must come second in the draw list; insertion
    // order alone would put it first.
    Sprite* top = scene->addChild(Sprite::create("p.png"), 5);
    Sprite* bottom = scene->addChild(Sprite::create("p.png"), -1);
    top->setPosition(100, 100);
    bottom->setPosition(10, 10);
    top->setOpacity(128);
    top->setBlendFunc(BlendFunc::erase());
    Sprite* hidden = scene->addChild(Sprite::create("p.png"));
    hidden->setVisible(false);
    h.frames(1);
    const DrawList& dl = h.director().getDrawList();
    ASSERT_EQ(dl.scenes.size(), 1u);
    // The two visible sprites differ in blend, so they cannot share a command. Each contributes
    // six vertices, which makes 12; the hidden one would have raised that to 18.
    ASSERT_EQ(dl.commands.size(), 2u);
    ASSERT_EQ(dl.vertices.size(), 12u);
    EXPECT_NEAR(dl.vertices[0].x, 9, 1e-4);  // bottom first: its bottom-left corner
    // Vertex 6 is the first one of the second sprite: a picture 2 wide centred on x = 100 starts
    // at 99.
    EXPECT_NEAR(dl.vertices[6].x, 99, 1e-4);
    EXPECT_EQ(dl.vertices[6].color.a, 128);
    EXPECT_EQ(dl.vertices[6].color.r, 128);  // premultiplied white
    EXPECT_EQ(dl.commands[1].blend, BlendFunc::erase());
    // Same picture and blend batch into one command.
    top->setBlendFunc(BlendFunc::alphaPremultiplied());
    h.frames(1);
    EXPECT_EQ(h.director().getDrawList().commands.size(), 1u);
}

TEST_F(SpriteTest, ClippingStripScissorsItsChildren) {
    h.writePicture("p.png", 2, 2);
    h.runScene(Scene::create());
    Ref<ScrollStrip> strip = ScrollStrip::create();
    strip->setContentSize({100, 50});
    strip->setPosition(20, 30);
    strip->setClippingEnabled(true);
    ScrollStrip* st = h.runningScene()->addChild(strip);
    st->addChild(Sprite::create("p.png"));
    h.frames(1);
    const DrawList& dl = h.director().getDrawList();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_TRUE(dl.commands[0].clip);
    // The rectangle starts exactly at the strip's position, so the strip is placed by its
    // bottom-left corner, unlike the centred sprites above. It spans x 20 to 120 and y 30 to 80.
    EXPECT_EQ(dl.commands[0].clipRect, Rect(20, 30, 100, 50));
}
