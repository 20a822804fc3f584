// The tutorial hand: a transparent full-screen layer with a pointing hand, two rings and an arrow.
// Scenes start one hand routine to show a hint and call the hide routines to end it; rings and
// arrow stay parked far off screen.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Hand_Indication : public eng::Layer {
public:
    static eng::Ref<Hand_Indication> create();
    ~Hand_Indication() override;
    bool init() override;

    // Slides the hand from `from` to `to` (1 s, then a 0.5 s fade), `repeats` times (unsigned:
    // -1 is endless), then parks it.
    void OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int repeats);
    // Presses the hand at `position` `repeats` times; it stays shown afterwards.
    void TapEffect(eng::Vec2 position, float delay, float scale, int repeats, int rotation);
    void HideHand();
    void HideRound1();
    void HideRound2();
    void HideArrow1();

    eng::Sprite* hand = nullptr;
    eng::Sprite* round1 = nullptr;
    eng::Sprite* round2 = nullptr;
    eng::Sprite* arrow1 = nullptr;
    static constexpr float kPark = 10000.f;

private:
    // Stops the hand, hides and parks it, then sets its rotation and uniform scale.
    void prepareHand(int rotation, float scale);
    void hideSprite(eng::Sprite* sprite);
};
