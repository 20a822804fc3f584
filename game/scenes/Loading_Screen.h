// The first scene: a character, a title and a progress bar that fills in ten seconds, a
// more-games button; seeds the item-unlock keys on the first run, then hands over to the level
// selection. It scales its root layer once instead of running the per-frame fit.
#pragma once

#include <vector>

#include "engine/scene/Input.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"

class Loading_Screen : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Loading_Screen> create();
    bool init() override;

    // Once, 0.5 s after creation, first run only: the roster index and every item-unlock key.
    void Seed_Unlock_Data();
    // Once, 1 s after creation: title, character and rays come in.
    void Enter_Effect();
    // Every 0.1 s, 100 calls: the percent counter and its label.
    void Progress_Update();
    // Once, 1 s after the counter reaches 100: on to the level selection.
    void Replace_Scene();

    // State (non-owning pointers; the nodes belong to the scene graph).
    int percentCount = 0;
    eng::Layer* rootLayer = nullptr;
    eng::Sprite* background = nullptr;
    eng::ProgressBar* rays = nullptr;
    eng::Sprite* character = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* progressBack = nullptr;
    eng::ProgressBar* progressBar = nullptr;
    eng::Label* percentLabel = nullptr;
    eng::Sprite* moreGames = nullptr;
    eng::TouchAllAtOnceListener* touchListener = nullptr;

protected:
    void onTouchesBegan(const std::vector<eng::Touch*>& touches);
};
