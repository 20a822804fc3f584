// Placeholder until the real scene lands: an empty layer in a scene named after the class.
#include "play/Makeup_Dressup_View.h"

eng::Ref<eng::Scene> Makeup_Dressup_View::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Makeup_Dressup_View");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Makeup_Dressup_View> Makeup_Dressup_View::create() { return eng::createAndInit<Makeup_Dressup_View>(); }

bool Makeup_Dressup_View::init() { return eng::Layer::init(); }
