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
    std::string Level_Text[kLevels];

    // Non-owning; the nodes belong to the scene graph.
    eng::Sprite* Background = nullptr;
    eng::Particles* Back_Particle = nullptr;
    eng::Layer* Root_Layer = nullptr;
    eng::Sprite* Top_Panel = nullptr;
    eng::Sprite* Trophy_Panel = nullptr;
    eng::Label* Trophy_Label = nullptr;
    eng::Sprite* Coin_Panel = nullptr;
    eng::Label* Coin_Label = nullptr;
    eng::ScrollStrip* Level_Path = nullptr;
    eng::Sprite* Path_Picture = nullptr;
    eng::ProgressBar* Line_Progress = nullptr;
    eng::Button* Level_Button[kLevels] = {};
    eng::Button* Play_Button = nullptr;
    eng::Particles* Play_Particle = nullptr;
    int Play_Frame = 0;
    eng::Sprite* Unlock_Popup = nullptr;
    eng::Sprite* Unlock_Item = nullptr;
    eng::Button* OK_Button = nullptr;
    eng::Sprite* Black_Screen = nullptr;

private:
    void Create_Panels();
    void Create_Level_Path();
    void Create_Play_Button();
    void Create_Unlock_Popup();
};
