// The five-second versus intro before the play scene.
#pragma once

#include "engine/scene/Layer.h"

class Avtar_VS_Screen : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Avtar_VS_Screen> create();
    bool init() override;
};
