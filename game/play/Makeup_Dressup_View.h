// The play scene. For now a minimal scene that carries its overlay and the level backdrop, so
// the road from the menus ends somewhere real; the full play scene replaces it.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Makeup_Dressup_View : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Makeup_Dressup_View> create();
    bool init() override;
    void update(float dt) override;

    eng::Sprite* Background = nullptr;  // non-owning
};
