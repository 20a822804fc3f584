// Placeholder until the tutorial hand lands.
#include "effects/Hand_Indication.h"

eng::Ref<Hand_Indication> Hand_Indication::create() { return eng::createAndInit<Hand_Indication>(); }
Hand_Indication::~Hand_Indication() = default;
bool Hand_Indication::init() { return eng::Layer::init(); }
void Hand_Indication::OneWayMove(eng::Vec2, eng::Vec2, int, float, float, int) {}
void Hand_Indication::TapEffect(eng::Vec2, float, float, int, int) {}
void Hand_Indication::HideHand() {}
void Hand_Indication::HideRound1() {}
void Hand_Indication::HideRound2() {}
void Hand_Indication::HideArrow1() {}
