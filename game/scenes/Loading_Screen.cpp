// The loading screen: builds everything at creation and runs on timers from there.
#include "scenes/Loading_Screen.h"

#include "app/Design.h"
#include "app/FirstRun.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/store/KeyValueStore.h"

eng::Ref<eng::Scene> Loading_Screen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Loading_Screen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<eng::Scene> scenes::loadingScreen() {
    return Loading_Screen::createScene();
}

eng::Ref<Loading_Screen> Loading_Screen::create() {
    return eng::createAndInit<Loading_Screen>();
}

bool Loading_Screen::init() {
    if (!eng::Layer::init()) return false;

    percentCount = 0;

    eng::audio().stopAllEffects();
    BridgeClass::Hide_Icon_Ad();
    BridgeClass::Hide_Box_Ad();

    rootLayer = addChild(eng::Layer::create());

    background = addSprite(rootLayer, "LD_BG.png", kDesignCentre);

    auto sweep = eng::ProgressBar::create("LD_Character_Rays.png");
    sweep->setType(eng::ProgressBar::Type::Radial);
    sweep->setPosition(318.f, 821.f);
    sweep->setScale(Item_Scale);
    sweep->setRotation(-180.f);
    sweep->setPercentage(0.f);
    rays = rootLayer->addChild(std::move(sweep));

    // Anchored at its feet with no height yet, so the entrance grows it upwards.
    character = addSprite(rootLayer, "LD_Character.png", {320.f, 360.f});
    character->setAnchorPoint({0.5f, 0.f});
    character->setScale(Item_Scale, 0.f);

    title = addSprite(rootLayer, "LD_Title.png", {320.f, 350.f}, 0.f);
    progressBack = addSprite(rootLayer, "LD_Progress_Back.png", {320.f, 100.f}, Item_Scale);

    // Fills from its left edge, horizontally only.
    auto bar = eng::ProgressBar::create("LD_Progress_Up.png");
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setMidpoint({0.f, 1.f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPercentage(0.f);
    bar->setPosition(centreOf(bar.get()));
    progressBar = progressBack->addChild(std::move(bar));
    progressBar->runAction(eng::act::progressTo(10.f, 100.f));

    percentLabel = addLabel(progressBar, stringFormat("%d%%", percentCount), "IMPACT.TTF", 70.f,
                            centreOf(progressBar) + eng::Vec2(10.f, 20.f));
    percentLabel->setTextColor(eng::Color4B::white());

    moreGames = addSprite(rootLayer, "BT_MORE.png", {59.f, 980.f + Max_Gap_HEIGHT}, Item_Scale);

    auto listener = eng::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches) { onTouchesBegan(touches); };
    touchListener = listener.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(listener), this);

    // The flag itself is written by the seeding, as its last flushed write: a run that ends
    // before the seeding leaves no flag behind and the next start seeds again.
    if (!eng::store().getBool(key::Unlock_Seeded)) {
        scheduleOnce([this](float) { Seed_Unlock_Data(); }, "Seed_Unlock_Data", 0.5f);
    }

    scheduleOnce([this](float) { Enter_Effect(); }, "Enter_Effect", 1.0f);
    schedule([this](float) { Progress_Update(); }, "Progress_Update", 0.1f, 99);

    rootLayer->setScale(Max_ScaleX, Max_ScaleY);
    return true;
}

void Loading_Screen::Seed_Unlock_Data() {
    writeUnlockSeeding(eng::store(), Name_Show_No);
}

void Loading_Screen::Enter_Effect() {
    title->runAction(eng::act::easeBackOut(eng::act::scaleTo(0.5f, Item_Scale)));

    character->runAction(
        eng::act::seq(eng::act::wait(0.5f), eng::act::easeBackOut(eng::act::scaleTo(0.5f, Item_Scale))));

    eng::ProgressBar* sweeping = rays;
    auto sweep =
        eng::act::seq(eng::act::fadeIn(0.f), eng::act::progressTo(2.f, 100.f), eng::act::fadeOut(0.5f),
                      eng::act::call([sweeping] { sweeping->setPercentage(0.f); }));
    rays->runAction(eng::act::seq(eng::act::wait(1.f), eng::act::repeat(std::move(sweep), 3)));
}

void Loading_Screen::Progress_Update() {
    if (percentCount >= 100) return;
    ++percentCount;
    percentLabel->setString(stringFormat("%d%%", percentCount));
    if (percentCount == 100) scheduleOnce([this](float) { Replace_Scene(); }, "Replace_Scene", 1.0f);
}

void Loading_Screen::Replace_Scene() {
    eng::director().replaceScene(scenes::levelScreen(), eng::Transition::fade(0.f));
}

void Loading_Screen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    // The button's box is in the root layer's space, which is scaled for the display fit; test
    // the touch in that same space so the hit area matches the picture on every screen shape.
    const eng::Vec2 location = rootLayer->convertToNodeSpace(touches.front()->getLocation());
    if (PopupOpen) return;
    if (!moreGames->getBoundingBox().containsPoint(location)) return;
    if (moreGames->isRunningAction()) return;

    eng::audio().playEffect("Button_Scale.mp3");
    moreGames->runAction(eng::act::seq(eng::act::scaleTo(0.15f, 0.9f), eng::act::scaleTo(0.15f, 1.0f),
                                       eng::act::call([] { BridgeClass::MoreGame(); }), eng::act::wait(1.f)));
}
