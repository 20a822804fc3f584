// The tutorial hand: shows where to touch with a sliding or tapping hand. Every routine first
// cancels what the hand was doing, so scenes can switch hints at any moment.
#include "effects/Hand_Indication.h"

#include "app/Globals.h"
#include "engine/action/Action.h"

namespace {

const eng::Vec2 kParked{Hand_Indication::kPark, Hand_Indication::kPark};

// 0.1 less than `scale`, worked out in double precision as the pulse has always been.
float Pressed_Scale(float scale) {
    return static_cast<float>(static_cast<double>(scale) - 0.1);
}

}  // namespace

eng::Ref<Hand_Indication> Hand_Indication::create() {
    return eng::createAndInit<Hand_Indication>();
}

Hand_Indication::~Hand_Indication() = default;

bool Hand_Indication::init() {
    if (!eng::Layer::init()) return false;

    auto hand = eng::Sprite::create("Hand_indication.png");
    hand->setAnchorPoint({0.6f, 1.0f});  // the fingertip is the given position
    hand->setScale(0.f);
    hand->setOpacity(0);
    hand->setPosition(kParked);
    Hand = addChild(std::move(hand));

    auto round1 = eng::Sprite::create("Round_Indication.png");
    round1->setScale(Item_Scale);
    round1->setOpacity(0);
    round1->setPosition(kParked);
    Round1 = addChild(std::move(round1));

    auto round2 = eng::Sprite::create();
    round2->setScale(0.f);
    round2->setOpacity(0);
    round2->setPosition(kParked);
    Round2 = addChild(std::move(round2));

    auto arrow = eng::Sprite::create("Arrow_Indication.png");
    arrow->setAnchorPoint({0.5f, 0.f});
    arrow->setScale(1.f);
    arrow->setVisible(false);
    arrow->setPosition(kParked);
    Arrow1 = addChild(std::move(arrow));
    return true;
}

void Hand_Indication::Prepare_Hand(int rotation, float scale) {
    Hand->stopAllActions();
    Hand->setOpacity(0);
    Hand->setPosition(kParked);
    Hand->setRotation(static_cast<float>(rotation));
    Hand->setScale(scale);
}

void Hand_Indication::OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale,
                                 int repeats) {
    Prepare_Hand(rotation, scale);
    Hand->setPosition(from);
    using namespace eng::act;
    auto slide = seq(fadeTo(0.f, 255), moveTo(1.f, to), fadeTo(0.5f, 0), moveTo(0.f, from));
    Hand->runAction(seq(wait(delay), place(from), repeat(std::move(slide), static_cast<unsigned>(repeats)),
                        fadeTo(0.f, 0), moveTo(0.f, kParked)));
}

void Hand_Indication::TapEffect(eng::Vec2 position, float delay, float scale, int repeats, int rotation) {
    Prepare_Hand(rotation, scale);
    using namespace eng::act;
    auto press = seq(scaleTo(0.3f, Pressed_Scale(scale)), scaleTo(0.3f, scale));
    // No ending: the hand stays shown at the position after the last press.
    Hand->runAction(seq(wait(delay), place(position), fadeTo(0.f, 255),
                        repeat(std::move(press), static_cast<unsigned>(repeats))));
}

void Hand_Indication::HideHand() {
    Hide_Sprite(Hand);
}

void Hand_Indication::HideRound1() {
    Hide_Sprite(Round1);
}

void Hand_Indication::HideRound2() {
    Hide_Sprite(Round2);
}

void Hand_Indication::HideArrow1() {
    Arrow1->stopAllActions();
    Arrow1->setVisible(false);
    Arrow1->setPosition(kParked);
}

void Hand_Indication::Hide_Sprite(eng::Sprite* sprite) {
    sprite->stopAllActions();
    sprite->setOpacity(0);
    sprite->setPosition(kParked);
}
