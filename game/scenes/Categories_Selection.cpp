// Placeholder until the real scene lands: an empty layer in a scene named after the class.
#include "scenes/Categories_Selection.h"

eng::Ref<eng::Scene> Categories_Selection::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Categories_Selection");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Categories_Selection> Categories_Selection::create() { return eng::createAndInit<Categories_Selection>(); }

bool Categories_Selection::init() { return eng::Layer::init(); }
