// The 2.5 s ad break pushed over the play scene at a result; requests the interstitial and pops
// itself.
#pragma once

#include "engine/scene/Input.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

class Loading_Screen_AD : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Loading_Screen_AD> create();
    bool init() override;

    void AD_SHOW();
    void onTouchesBegan(const std::vector<eng::Touch*>& touches);

    // Non-owning; the nodes belong to the scene graph.
    eng::Layer* rootLayer = nullptr;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* progressBack = nullptr;
    eng::ProgressBar* progressBar = nullptr;
    eng::Sprite* animationHolder = nullptr;
    eng::Sprite* moreButton = nullptr;
};
