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
    void burstEffect();
    void Replace_Scene();

    // Non-owning; the nodes belong to the scene graph.
    eng::Layer* rootLayer = nullptr;  // holds everything but the overlay
    eng::Sprite* background = nullptr;
    eng::Sprite* leftBackdrop = nullptr;
    eng::Sprite* rightBackdrop = nullptr;
    eng::Sprite* letterS = nullptr;
    eng::Sprite* burst = nullptr;
    eng::Sprite* letterV = nullptr;
    eng::Sprite* playerPicture = nullptr;
    eng::Sprite* opponentPicture = nullptr;
    eng::Label* opponentName = nullptr;
    eng::Particles* smokeParticle = nullptr;
    eng::Particles* starParticle = nullptr;
};
