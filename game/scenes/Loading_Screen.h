// The first scene: a character, a title and a progress bar that fills in ten seconds; seeds the
// item-unlock keys on the first run, then hands over to the level selection.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class Loading_Screen : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Loading_Screen> create();
    bool init() override;
};
