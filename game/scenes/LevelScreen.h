// The level selection: trophies, coins, the eight-level path and the Play button. Opens the
// unlock popup when the trophy count has just reached the next level's threshold.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Particles.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Widget.h"

class LevelScreen : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<LevelScreen> create();
    bool init() override;
    void update(float dt) override;

    void Overlay_AD_Show();
    void Enable_Unlock_Popup();
    void Button_Texture();
    void Play_Button_Click(eng::Button* sender, eng::TouchEventType type);
    void OK_Click(eng::Button* sender, eng::TouchEventType type);
    void Touch_Enable();
    void Touch_Disable();

    static constexpr int kLevels = 8;
    static constexpr int kPlayTag = 100;

    // Trophy threshold of each level, as shown on its badge.
    std::string levelText[kLevels];

    // Non-owning; the nodes belong to the scene graph.
    eng::Sprite* background = nullptr;
    eng::Particles* backParticle = nullptr;
    eng::Layer* rootLayer = nullptr;
    eng::Sprite* topPanel = nullptr;
    eng::Sprite* trophyPanel = nullptr;
    eng::Label* trophyLabel = nullptr;
    eng::Sprite* coinPanel = nullptr;
    eng::Label* coinLabel = nullptr;
    eng::ScrollStrip* levelPath = nullptr;
    eng::Sprite* pathPicture = nullptr;
    eng::ProgressBar* lineProgress = nullptr;
    eng::Button* levelButton[kLevels] = {};
    eng::Button* playButton = nullptr;
    eng::Particles* playParticle = nullptr;
    int playFrame = 0;
    eng::Sprite* unlockPopup = nullptr;
    eng::Sprite* unlockItem = nullptr;
    eng::Button* okButton = nullptr;
    eng::Sprite* blackScreen = nullptr;

private:
    void createPanels();
    void createLevelPath();
    void createPlayButton();
    void createUnlockPopup();
};
