// Minimal play scene: the overlay, the backdrop of the chosen level category and the per-frame
// display fit.
#include "play/Makeup_Dressup_View.h"

#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "overlay/Setting_Panel.h"

// Wraps one layer in a named scene: init builds the nodes once, then update refits the layer every
// frame. If the layer cannot be created, the scene is still returned, without it.
eng::Ref<eng::Scene> Makeup_Dressup_View::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Makeup_Dressup_View");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Makeup_Dressup_View> Makeup_Dressup_View::create() {
    return eng::createAndInit<Makeup_Dressup_View>();
}

bool Makeup_Dressup_View::init() {
    if (!eng::Layer::init()) return false;
    Direction = 1;
    Selected_Level = 1;
    // Order 12 keeps the panel above the backdrop, which is added later at the default order.
    MDV_STN = addChild(Setting_Panel::create(), 12);

    auto background = eng::Sprite::create(stringFormat("MV_BG_%d.png", Level_Categories));
    background->setPosition(320, 568);
    Background = addChild(std::move(background));

    prepareDisplayFit(this);
    scheduleUpdate();
    return true;
}

// Runs only because init scheduled it; elapsed time plays no part.
void Makeup_Dressup_View::update(float) {
    applyDisplayFit(this, MDV_STN);
}
