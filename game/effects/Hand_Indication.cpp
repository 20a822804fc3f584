// The tutorial hand: shows where to touch with a sliding or tapping hand. Every routine first
// cancels what the hand was doing, so scenes can switch hints at any moment.
#include "effects/Hand_Indication.h"

#include "app/Globals.h"
#include "app/SceneKit.h"
#include "engine/action/Action.h"

namespace {

const eng::Vec2 kParked{Hand_Indication::kPark, Hand_Indication::kPark};

// 0.1 less than `scale`, worked out in double precision as the pulse has always been.
float pressedScale(float scale) {
    return static_cast<float>(static_cast<double>(scale) - 0.1);
}

}  // namespace

eng::Ref<Hand_Indication> Hand_Indication::create() {
    return eng::createAndInit<Hand_Indication>();
}

Hand_Indication::~Hand_Indication() = default;

bool Hand_Indication::init() {
    if (!eng::Layer::init()) return false;

    hand = addSprite(this, "Hand_indication.png", kParked, 0.f);
    hand->setAnchorPoint({0.6f, 1.0f});  // the fingertip is the given position
    hand->setOpacity(0);

    round1 = addSprite(this, "Round_Indication.png", kParked, Item_Scale);
    round1->setOpacity(0);

    round2 = addSprite(this, "", kParked, 0.f);
    round2->setOpacity(0);

    arrow1 = addHiddenSprite(this, "Arrow_Indication.png", kParked);
    arrow1->setAnchorPoint({0.5f, 0.f});
    return true;
}

void Hand_Indication::prepareHand(int rotation, float scale) {
    hand->stopAllActions();
    hand->setOpacity(0);
    hand->setPosition(kParked);
    hand->setRotation(static_cast<float>(rotation));
    hand->setScale(scale);
}

void Hand_Indication::OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale,
                                 int repeats) {
    prepareHand(rotation, scale);
    hand->setPosition(from);
    using namespace eng::act;
    auto slide = seq(fadeTo(0.f, 255), moveTo(1.f, to), fadeTo(0.5f, 0), moveTo(0.f, from));
    hand->runAction(seq(wait(delay), place(from), repeat(std::move(slide), static_cast<unsigned>(repeats)),
                        fadeTo(0.f, 0), moveTo(0.f, kParked)));
}

void Hand_Indication::TapEffect(eng::Vec2 position, float delay, float scale, int repeats, int rotation) {
    prepareHand(rotation, scale);
    using namespace eng::act;
    auto press = seq(scaleTo(0.3f, pressedScale(scale)), scaleTo(0.3f, scale));
    // No ending: the hand stays shown at the position after the last press.
    hand->runAction(seq(wait(delay), place(position), fadeTo(0.f, 255),
                        repeat(std::move(press), static_cast<unsigned>(repeats))));
}

void Hand_Indication::HideHand() {
    hideSprite(hand);
}

void Hand_Indication::HideRound1() {
    hideSprite(round1);
}

void Hand_Indication::HideRound2() {
    hideSprite(round2);
}

void Hand_Indication::HideArrow1() {
    arrow1->stopAllActions();
    arrow1->setVisible(false);
    arrow1->setPosition(kParked);
}

void Hand_Indication::hideSprite(eng::Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setOpacity(0);
    sprite->setPosition(kParked);
}
