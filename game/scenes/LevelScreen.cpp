// Placeholder until the real scene lands: an empty layer in a scene named after the class.
#include "scenes/LevelScreen.h"

eng::Ref<eng::Scene> LevelScreen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("LevelScreen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<LevelScreen> LevelScreen::create() { return eng::createAndInit<LevelScreen>(); }

bool LevelScreen::init() { return eng::Layer::init(); }
