// The 2.5 s ad break pushed over the play scene at a result; pops itself.
#pragma once

#include "engine/scene/Layer.h"

class Loading_Screen_AD : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Loading_Screen_AD> create();
    bool init() override;
};
