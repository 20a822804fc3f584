// Placeholder until the real scene lands: an empty layer in a scene named after the class.
#include "scenes/Loading_Screen.h"

eng::Ref<eng::Scene> Loading_Screen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Loading_Screen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Loading_Screen> Loading_Screen::create() { return eng::createAndInit<Loading_Screen>(); }

bool Loading_Screen::init() { return eng::Layer::init(); }
