// Placeholder until the real scene lands: an empty layer in a scene named after the class.
#include "scenes/Loading_Screen_AD.h"

eng::Ref<eng::Scene> Loading_Screen_AD::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Loading_Screen_AD");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Loading_Screen_AD> Loading_Screen_AD::create() { return eng::createAndInit<Loading_Screen_AD>(); }

bool Loading_Screen_AD::init() { return eng::Layer::init(); }
