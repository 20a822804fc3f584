// The tutorial hand: a transparent full-screen layer with a pointing hand, two rings and an arrow.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Hand_Indication : public eng::Layer {
public:
    static eng::Ref<Hand_Indication> create();
    ~Hand_Indication() override;
    bool init() override;

    void OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int repeats);
    void TapEffect(eng::Vec2 position, float delay, float scale, int repeats, int rotation);
    void HideHand();
    void HideRound1();
    void HideRound2();
    void HideArrow1();

    eng::Sprite* Hand = nullptr;
    eng::Sprite* Round1 = nullptr;
    eng::Sprite* Round2 = nullptr;
    eng::Sprite* Arrow1 = nullptr;
    static constexpr float kPark = 10000.f;
};
