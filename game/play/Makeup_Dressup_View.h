// The play scene. (For now a placeholder that carries its overlay; the full scene replaces it.)
#pragma once

#include "engine/scene/Layer.h"

class Makeup_Dressup_View : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Makeup_Dressup_View> create();
    bool init() override;
};
