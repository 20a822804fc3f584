// The ad break: a filling bar and a small looping animation for 2.5 s, then the interstitial is
// requested and the screen pops itself so the play scene beneath carries on.
#include "scenes/Loading_Screen_AD.h"

#include "app/Globals.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "engine/runtime/Engine.h"

eng::Ref<eng::Scene> Loading_Screen_AD::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Loading_Screen_AD");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Loading_Screen_AD> Loading_Screen_AD::create() {
    return eng::createAndInit<Loading_Screen_AD>();
}

bool Loading_Screen_AD::init() {
    if (!eng::Layer::init()) return false;

    eng::audio().stopAllEffects();
    BridgeClass::Hide_Box_Ad();

    Root_Layer = addChild(eng::Layer::create());
    auto backdrop = eng::Sprite::create("LSA_BG.png");
    backdrop->setPosition(320, 568);
    backdrop->setOpacity(150);
    Backdrop = Root_Layer->addChild(std::move(backdrop));
    auto back = eng::Sprite::create("LD_Progress_Back.png");
    back->setPosition(320, 568);
    back->setScale(Item_Scale);
    Progress_Back = Root_Layer->addChild(std::move(back));

    auto bar = eng::ProgressBar::create("LD_Progress_Up.png");
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 1});
    bar->setPercentage(0.f);
    const auto barSize = bar->getContentSize();
    bar->setPosition(barSize.width / 2, barSize.height / 2);
    Progress_Bar = Progress_Back->addChild(std::move(bar));
    Progress_Bar->runAction(eng::act::progressTo(2.5f, 100.f));

    auto holder = eng::Sprite::create();
    holder->setPosition(barSize.width / 2, barSize.height / 2 - 150);
    Animation_Holder = Progress_Back->addChild(std::move(holder));
    Frame_Animation_WO_SOUND(Animation_Holder, 0.f, 1, 4, "LSA_Loading_Ad_", 5, 0.12f);

    auto more = eng::Sprite::create("BT_MORE.png");
    more->setPosition(59, 980 + Max_Gap_HEIGHT);
    more->setScale(Item_Scale);
    More_Button = Root_Layer->addChild(std::move(more));
    auto listener = eng::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches) { onTouchesBegan(touches); };
    eng::eventDispatcher().addListenerWithSceneGraphPriority(listener, this);

    scheduleOnce([this](float) { AD_SHOW(); }, "AD_SHOW", 2.5f);
    Root_Layer->setScale(Max_ScaleX, Max_ScaleY);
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
    const auto point = Root_Layer->convertToNodeSpace(touches.front()->getLocation());
    if (!More_Button->getBoundingBox().containsPoint(point) || More_Button->isRunningAction()) return;
    eng::audio().playEffect("Button_Scale.mp3");
    using namespace eng::act;
    More_Button->runAction(
        seq(scaleTo(0.15f, 0.9f), scaleTo(0.15f, 1.0f), call([] { BridgeClass::MoreGame(); }), wait(1.f)));
}
