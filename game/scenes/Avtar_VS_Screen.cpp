// Placeholder until the real scene lands: an empty layer in a scene named after the class.
#include "scenes/Avtar_VS_Screen.h"

eng::Ref<eng::Scene> Avtar_VS_Screen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Avtar_VS_Screen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Avtar_VS_Screen> Avtar_VS_Screen::create() { return eng::createAndInit<Avtar_VS_Screen>(); }

bool Avtar_VS_Screen::init() { return eng::Layer::init(); }
