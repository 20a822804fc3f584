// The mode and opponent selection: the name steps, the fly-apart, the category carousel, Start.
#pragma once

#include "engine/scene/Input.h"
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

    int nameStep = 0;
    int carouselStep = 1;
    unsigned changeSoundId = 0;

    // Non-owning; the nodes belong to the scene graph.
    eng::Layer* rootLayer = nullptr;  // holds everything but the overlay
    eng::Sprite* background = nullptr;
    eng::Sprite* header = nullptr;
    eng::Sprite* vsBadge = nullptr;
    eng::Sprite* playerPicture = nullptr;
    eng::Sprite* opponentPicture = nullptr;
    eng::Label* opponentName = nullptr;
    eng::Sprite* lines = nullptr;
    eng::Sprite* categoryCard[kCards] = {};
    eng::Sprite* startButton = nullptr;
    eng::Particles* startParticle = nullptr;
    eng::Particles* revealParticle = nullptr;

private:
    void flyApart();
    void showStartButton();
};
