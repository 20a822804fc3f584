// The ad break: a filling bar and a small looping animation for 2.5 s, then the interstitial is
// requested and the screen pops itself so the play scene beneath carries on.
#include "scenes/Loading_Screen_AD.h"

#include "app/Design.h"
#include "app/Globals.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"

eng::Ref<eng::Scene> Loading_Screen_AD::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Loading_Screen_AD");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<eng::Scene> scenes::loadingScreenAd() {
    return Loading_Screen_AD::createScene();
}

eng::Ref<Loading_Screen_AD> Loading_Screen_AD::create() {
    return eng::createAndInit<Loading_Screen_AD>();
}

bool Loading_Screen_AD::init() {
    if (!eng::Layer::init()) return false;

    eng::audio().stopAllEffects();
    BridgeClass::Hide_Box_Ad();

    rootLayer = addChild(eng::Layer::create());
    backdrop = addSprite(rootLayer, "LSA_BG.png", kDesignCentre);
    backdrop->setOpacity(150);
    progressBack = addSprite(rootLayer, "LD_Progress_Back.png", kDesignCentre, Item_Scale);

    auto bar = eng::ProgressBar::create("LD_Progress_Up.png");
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 1});
    bar->setPercentage(0.f);
    bar->setPosition(centreOf(bar.get()));
    progressBar = progressBack->addChild(std::move(bar));
    progressBar->runAction(eng::act::progressTo(2.5f, 100.f));

    // The loading animation plays on an empty sprite below the bar's middle.
    animationHolder = addSprite(progressBack, "", centreOf(progressBar) - eng::Vec2(0, 150));
    Frame_Animation_WO_SOUND(animationHolder, 0.f, 1, 4, "LSA_Loading_Ad_", 5, 0.12f);

    moreButton = addSprite(rootLayer, "BT_MORE.png", {59, 980 + Max_Gap_HEIGHT}, Item_Scale);
    auto listener = eng::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches) { onTouchesBegan(touches); };
    eng::eventDispatcher().addListenerWithSceneGraphPriority(listener, this);

    scheduleOnce([this](float) { AD_SHOW(); }, "AD_SHOW", 2.5f);
    rootLayer->setScale(Max_ScaleX, Max_ScaleY);
    return true;
}

void Loading_Screen_AD::AD_SHOW() {
    BridgeClass::Show_Admob_FullAd();
    eng::director().popScene();
}

void Loading_Screen_AD::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || PopupOpen) return;
    // The button lives in the scaled root layer: test the touch in that layer's space, so a tap
    // lands where the button is drawn on any screen shape.
    const auto point = rootLayer->convertToNodeSpace(touches.front()->getLocation());
    if (!moreButton->getBoundingBox().containsPoint(point) || moreButton->isRunningAction()) return;
    eng::audio().playEffect("Button_Scale.mp3");
    using namespace eng::act;
    moreButton->runAction(
        seq(scaleTo(0.15f, 0.9f), scaleTo(0.15f, 1.0f), call([] { BridgeClass::MoreGame(); }), wait(1.f)));
}
