// The mode and opponent selection: the name steps, the fly-apart, the category carousel, Start.
#pragma once

#include "engine/runtime/Input.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Sprite.h"

class Categories_Selection : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Categories_Selection> create();
    bool init() override;
    void update(float dt) override;

    void Avtar_Character_Action();
    void Categories_Action();
    bool onTouchBegan(eng::Touch* touch);

    static constexpr int kCards = 5;
    static constexpr int kNameSteps = 11;

    int Name_Step = 0;
    int Carousel_Step = 1;
    unsigned Change_Sound_ID = 0;

    // Non-owning; the nodes belong to the scene graph.
    eng::Layer* Root_Layer = nullptr;  // holds everything but the overlay
    eng::Sprite* Background = nullptr;
    eng::Sprite* Header = nullptr;
    eng::Sprite* VS_Badge = nullptr;
    eng::Sprite* Player_Picture = nullptr;
    eng::Sprite* Opponent_Picture = nullptr;
    eng::Label* Opponent_Name = nullptr;
    eng::Sprite* Lines = nullptr;
    eng::Sprite* Category_Card[kCards] = {};
    eng::Sprite* Start_Button = nullptr;
    eng::Particles* Start_Particle = nullptr;
    eng::Particles* Reveal_Particle = nullptr;

private:
    void Fly_Apart();
    void Show_Start_Button();
};
