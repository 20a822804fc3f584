// The five-second versus intro before the play scene.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Sprite.h"

class Avtar_VS_Screen : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Avtar_VS_Screen> create();
    bool init() override;
    void update(float dt) override;

    void Enter_Effect();
    void Burst_Effect();
    void Replace_Scene();

    // Non-owning; the nodes belong to the scene graph.
    eng::Layer* Root_Layer = nullptr;  // holds everything but the overlay
    eng::Sprite* Background = nullptr;
    eng::Sprite* Left_Backdrop = nullptr;
    eng::Sprite* Right_Backdrop = nullptr;
    eng::Sprite* Letter_S = nullptr;
    eng::Sprite* Burst = nullptr;
    eng::Sprite* Letter_V = nullptr;
    eng::Sprite* Player_Picture = nullptr;
    eng::Sprite* Opponent_Picture = nullptr;
    eng::Label* Opponent_Name = nullptr;
    eng::Particles* Smoke_Particle = nullptr;
    eng::Particles* Star_Particle = nullptr;
};
