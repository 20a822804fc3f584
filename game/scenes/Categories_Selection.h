// The mode and opponent selection: the name steps, the fly-apart, the category carousel, Start.
#pragma once

#include "engine/scene/Layer.h"

class Categories_Selection : public eng::Layer {
public:
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Categories_Selection> create();
    bool init() override;
};
