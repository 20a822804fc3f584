// The level selection: trophies, coins, the eight-level path and the Play button.
#pragma once

#include "engine/scene/Layer.h"

class LevelScreen : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<LevelScreen> create();
    bool init() override;
};
