// The tutorial hand: its four parked sprites, the slide and tap routines (replacing a running
// hint, delays, unsigned repeats) and the hide routines.
#include "effects/Hand_Indication.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "harness/game/OverlayWorld.h"

using overlay_test::OverlayWorld;

namespace {

// Tests compare with this exactly, so a hidden sprite has to be put on this very point; merely
// being somewhere out of view would fail them.
const eng::Vec2 kParked{10000, 10000};

class HandTest : public ::testing::Test {
protected:
    // The pictures are written before the hand is created so that its sprites' files exist by
    // then. The layer owns the hand and the fixture keeps only a plain pointer, which is valid as
    // long as the world's scene lives.
    void SetUp() override {
        world.writeOverlayPictures();
        eng::Layer* layer = world.runEmptyScene();
        hand = layer->addChild(Hand_Indication::create(), 12);
        world.frames(1);
    }
    eng::Sprite* sprite() const { return hand->hand; }
    OverlayWorld world;
    Hand_Indication* hand = nullptr;
};

TEST_F(HandTest, StartsWithFourParkedSpritesInOrder) {
    const auto& children = hand->getChildren();
    // Fatal on a mismatch, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].get(), hand->hand);
    EXPECT_EQ(children[1].get(), hand->round1);
    EXPECT_EQ(children[2].get(), hand->round2);
    EXPECT_EQ(children[3].get(), hand->arrow1);

    EXPECT_EQ(hand->hand->getTextureFile(), "Hand_indication.png");
    EXPECT_EQ(hand->hand->getAnchorPoint(), eng::Vec2(0.6f, 1.0f));
    EXPECT_FLOAT_EQ(hand->hand->getScaleX(), 0.f);
    EXPECT_EQ(hand->hand->getOpacity(), 0);

    EXPECT_EQ(hand->round1->getTextureFile(), "Round_Indication.png");
    EXPECT_FLOAT_EQ(hand->round1->getScaleX(), 0.6f);
    EXPECT_EQ(hand->round1->getOpacity(), 0);

    // This sprite starts without a picture, so its file name is empty, unlike the other three.
    EXPECT_EQ(hand->round2->getTextureFile(), "");
    EXPECT_FLOAT_EQ(hand->round2->getScaleY(), 0.f);
    EXPECT_EQ(hand->round2->getOpacity(), 0);

    EXPECT_EQ(hand->arrow1->getTextureFile(), "Arrow_Indication.png");
    EXPECT_EQ(hand->arrow1->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    // The arrow is hidden by its visible flag, whereas the hand and both rounds are hidden by zero
    // opacity.
    EXPECT_FALSE(hand->arrow1->isVisible());

    for (const auto& c : children) EXPECT_EQ(c->getPosition(), kParked);
}

// The timeline is a 0.5 s delay, then two slides of 1.5 s each, fades included, so everything is
// over at 3.5 s. The checks fall at 0.4, 1.0, 1.75, 2.35 and 3.65 s.
TEST_F(HandTest, OneWayMoveWaitsInvisibleAtFromSlidesAndParksAtTheEnd) {
    const eng::Vec2 from{100, 200}, to{300, 400};
    hand->OneWayMove(from, to, 30, 0.5f, 0.7f, 2);
    EXPECT_EQ(sprite()->getPosition(), from);
    EXPECT_EQ(sprite()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(sprite()->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(sprite()->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(sprite()->getScaleY(), 0.7f);

    world.advance(0.4);
    EXPECT_EQ(sprite()->getPosition(), from) << "during the delay the hand sits at from";
    EXPECT_EQ(sprite()->getOpacity(), 0);

    world.advance(0.6);  // 0.5 s into the first slide
    EXPECT_EQ(sprite()->getOpacity(), 255);
    // Together the two bounds put x between 150 and 250, so the hand is really travelling and not
    // resting at either end.
    EXPECT_GT(sprite()->getPositionX(), from.x + 50);
    EXPECT_LT(sprite()->getPositionX(), to.x - 50);

    // Now 1.25 s into the slide: the movement is complete while the fade still has time left.
    world.advance(0.75);  // fading out at the end of the first slide
    EXPECT_LT(sprite()->getOpacity(), 255);
    EXPECT_NEAR(sprite()->getPositionX(), to.x, 0.01f);

    // Now 0.35 s into the second slide. An x below 290 shows that the hand jumped back to its
    // start instead of staying at the end point.
    world.advance(0.6);  // second slide under way: back from `from`
    EXPECT_EQ(sprite()->getOpacity(), 255);
    EXPECT_LT(sprite()->getPositionX(), to.x - 10);

    world.advance(1.3);  // past 0.5 + 2 x 1.5 s: over
    EXPECT_FALSE(sprite()->isRunningAction());
    EXPECT_EQ(sprite()->getOpacity(), 0);
    EXPECT_EQ(sprite()->getPosition(), kParked);
}

TEST_F(HandTest, ASecondOneWayMoveReplacesTheRunningOne) {
    // Endless repeats guarantee that this motion is still running when the second call arrives.
    hand->OneWayMove({100, 200}, {300, 400}, 0, 0.f, 1.f, -1);
    world.advance(0.5);
    ASSERT_EQ(sprite()->getOpacity(), 255);

    // Both points share x = 500, so any leftover of the first, diagonal motion would show up as a
    // drift in x.
    const eng::Vec2 from2{500, 100}, to2{500, 900};
    hand->OneWayMove(from2, to2, -45, 0.5f, 0.8f, 1);
    EXPECT_EQ(sprite()->getOpacity(), 0) << "the first motion stops at once, hidden";
    EXPECT_EQ(sprite()->getPosition(), from2);
    world.advance(0.4);
    EXPECT_EQ(sprite()->getOpacity(), 0);
    EXPECT_EQ(sprite()->getPosition(), from2) << "nothing of the first motion is left";
    world.advance(0.6);
    EXPECT_EQ(sprite()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(sprite()->getPositionX(), 500.f);
    EXPECT_GT(sprite()->getPositionY(), 200.f);
    EXPECT_FLOAT_EQ(sprite()->getRotation(), -45.f);
}

// Each press lasts 0.6 s: the hand shrinks by 0.1 in the first 0.3 s and is back at its scale at
// the end. Unlike a slide, the finished effect neither hides nor parks the hand.
TEST_F(HandTest, TapEffectLeavesTheHandShownAtItsScale) {
    const eng::Vec2 at{320, 480};
    hand->TapEffect(at, 0.2f, 0.7f, 2, -45);
    world.advance(0.1);
    EXPECT_EQ(sprite()->getOpacity(), 0);
    EXPECT_EQ(sprite()->getPosition(), kParked) << "TapEffect does not move the hand before its delay";
    world.advance(0.4);  // end of the first press
    EXPECT_EQ(sprite()->getOpacity(), 255);
    EXPECT_EQ(sprite()->getPosition(), at);
    // The tolerance is needed because the clock may stop a little before or after the smallest
    // scale, 0.6, is reached at 0.5 s.
    EXPECT_NEAR(sprite()->getScaleX(), static_cast<float>(0.7f - 0.1), 0.01f);
    world.advance(1.0);  // 0.2 + 2 x 0.6 s: presses over
    EXPECT_FALSE(sprite()->isRunningAction());
    EXPECT_EQ(sprite()->getOpacity(), 255);
    EXPECT_EQ(sprite()->getPosition(), at);
    EXPECT_FLOAT_EQ(sprite()->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(sprite()->getRotation(), -45.f);
}

TEST_F(HandTest, TapEffectWithMinusOneRepeatsKeepsPressing) {
    hand->TapEffect({320, 480}, 0.2f, 0.7f, -1, -45);
    // At 0.6 s a press this covers nearly 200 presses, so a small finite count would have run out.
    world.advance(120.0);
    EXPECT_TRUE(sprite()->isRunningAction());
    EXPECT_EQ(sprite()->getOpacity(), 255);
}

TEST_F(HandTest, HideRoutinesStopAndPark) {
    hand->TapEffect({320, 480}, 0.f, 0.7f, -1, 0);
    world.advance(0.5);
    hand->HideHand();
    EXPECT_FALSE(sprite()->isRunningAction());
    EXPECT_EQ(sprite()->getOpacity(), 0);
    EXPECT_EQ(sprite()->getPosition(), kParked);
    // Time passes after hiding to prove that no step of the endless tapping is left to bring the
    // hand back.
    world.advance(1.0);
    EXPECT_EQ(sprite()->getPosition(), kParked);

    hand->HideHand();  // on a parked hand: no change
    EXPECT_EQ(sprite()->getOpacity(), 0);
    EXPECT_EQ(sprite()->getPosition(), kParked);

    // The arrow starts out hidden and parked, so it is shown and moved first; otherwise the checks
    // would pass even if the routine did nothing.
    hand->arrow1->setVisible(true);
    hand->arrow1->setPosition(10, 10);
    hand->HideArrow1();
    EXPECT_FALSE(hand->arrow1->isVisible());
    EXPECT_EQ(hand->arrow1->getPosition(), kParked);

    for (eng::Sprite* ring : {hand->round1, hand->round2}) {
        ring->setOpacity(255);
        ring->setPosition(10, 10);
        // A 5 s fade is still pending when the hide routines run, so they must stop it as well as
        // reset the opacity. No time is advanced before the checks, so the effect has to be
        // immediate.
        ring->runAction(eng::act::fadeIn(5.f));
    }
    hand->HideRound1();
    hand->HideRound2();
    for (eng::Sprite* ring : {hand->round1, hand->round2}) {
        EXPECT_FALSE(ring->isRunningAction());
        EXPECT_EQ(ring->getOpacity(), 0);
        EXPECT_EQ(ring->getPosition(), kParked);
    }
}

}  // namespace
