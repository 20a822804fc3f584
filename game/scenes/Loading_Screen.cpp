// The loading screen: builds everything at creation and runs on timers from there.
#include "scenes/Loading_Screen.h"

#include "app/First_Run.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/BridgeClass.h"
#include "engine/runtime/Engine.h"
#include "scenes/LevelScreen.h"

eng::Ref<eng::Scene> Loading_Screen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Loading_Screen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Loading_Screen> Loading_Screen::create() {
    return eng::createAndInit<Loading_Screen>();
}

bool Loading_Screen::init() {
    if (!eng::Layer::init()) return false;

    Percent_Count = 0;

    eng::audio().stopAllEffects();
    BridgeClass::Hide_Icon_Ad();
    BridgeClass::Hide_Box_Ad();

    Root_Layer = addChild(eng::Layer::create());

    auto background = eng::Sprite::create("LD_BG.png");
    background->setPosition(320.f, 568.f);
    Background = Root_Layer->addChild(std::move(background));

    auto rays = eng::ProgressBar::create("LD_Character_Rays.png");
    rays->setType(eng::ProgressBar::Type::Radial);
    rays->setPosition(318.f, 821.f);
    rays->setScale(Item_Scale);
    rays->setRotation(-180.f);
    rays->setPercentage(0.f);
    Rays = Root_Layer->addChild(std::move(rays));

    // Anchored at its feet with no height yet, so the entrance grows it upwards.
    auto character = eng::Sprite::create("LD_Character.png");
    character->setPosition(320.f, 360.f);
    character->setAnchorPoint({0.5f, 0.f});
    character->setScale(Item_Scale, 0.f);
    Character = Root_Layer->addChild(std::move(character));

    auto title = eng::Sprite::create("LD_Title.png");
    title->setPosition(320.f, 350.f);
    title->setScale(0.f);
    Title = Root_Layer->addChild(std::move(title));

    auto back = eng::Sprite::create("LD_Progress_Back.png");
    back->setPosition(320.f, 100.f);
    back->setScale(Item_Scale);
    Progress_Back = Root_Layer->addChild(std::move(back));

    // Fills from its left edge, horizontally only.
    auto bar = eng::ProgressBar::create("LD_Progress_Up.png");
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setMidpoint({0.f, 1.f});
    bar->setBarChangeRate({1.f, 0.f});
    bar->setPercentage(0.f);
    const eng::Size barSize = bar->getContentSize();
    bar->setPosition(barSize.width / 2.f, barSize.height / 2.f);
    Progress_Bar = Progress_Back->addChild(std::move(bar));
    Progress_Bar->runAction(eng::act::progressTo(10.f, 100.f));

    auto label = eng::Label::createWithTTF(StringFormat("%d%%", Percent_Count), "IMPACT.TTF", 70.f);
    label->setTextColor(eng::Color4B::white());
    label->setPosition(barSize.width / 2.f + 10.f, barSize.height / 2.f + 20.f);
    Percent_Label = Progress_Bar->addChild(std::move(label));

    auto more = eng::Sprite::create("BT_MORE.png");
    more->setPosition(59.f, 980.f + Max_Gap_HEIGHT);
    more->setScale(Item_Scale);
    More_Games = Root_Layer->addChild(std::move(more));

    auto listener = eng::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches) { onTouchesBegan(touches); };
    Touch_Listener = listener.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(listener), this);

    // The flag itself is written by the seeding, as its last flushed write: a run that ends
    // before the seeding leaves no flag behind and the next start seeds again.
    if (!eng::store().getBool(key::Unlock_Seeded)) {
        scheduleOnce([this](float) { Seed_Unlock_Data(); }, "Seed_Unlock_Data", 0.5f);
    }

    scheduleOnce([this](float) { Enter_Effect(); }, "Enter_Effect", 1.0f);
    schedule([this](float) { Progress_Update(); }, "Progress_Update", 0.1f, 99);

    Root_Layer->setScale(Max_ScaleX, Max_ScaleY);
    return true;
}

void Loading_Screen::Seed_Unlock_Data() {
    Write_Unlock_Seeding(eng::store(), Name_Show_No);
}

void Loading_Screen::Enter_Effect() {
    Title->runAction(eng::act::easeBackOut(eng::act::scaleTo(0.5f, Item_Scale)));

    Character->runAction(
        eng::act::seq(eng::act::wait(0.5f), eng::act::easeBackOut(eng::act::scaleTo(0.5f, Item_Scale))));

    eng::ProgressBar* rays = Rays;
    auto sweep = eng::act::seq(eng::act::fadeIn(0.f), eng::act::progressTo(2.f, 100.f),
                               eng::act::fadeOut(0.5f), eng::act::call([rays] { rays->setPercentage(0.f); }));
    Rays->runAction(eng::act::seq(eng::act::wait(1.f), eng::act::repeat(std::move(sweep), 3)));
}

void Loading_Screen::Progress_Update() {
    if (Percent_Count >= 100) return;
    ++Percent_Count;
    Percent_Label->setString(StringFormat("%d%%", Percent_Count));
    if (Percent_Count == 100) scheduleOnce([this](float) { Replace_Scene(); }, "Replace_Scene", 1.0f);
}

void Loading_Screen::Replace_Scene() {
    eng::director().replaceScene(LevelScreen::createScene(), eng::Transition::fade(0.f));
}

void Loading_Screen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty()) return;
    // The button's box is in the root layer's space, which is scaled for the display fit; test
    // the touch in that same space so the hit area matches the picture on every screen shape.
    const eng::Vec2 location = Root_Layer->convertToNodeSpace(touches.front()->getLocation());
    if (PopupOpen) return;
    if (!More_Games->getBoundingBox().containsPoint(location)) return;
    if (More_Games->isRunningAction()) return;

    eng::audio().playEffect("Button_Scale.mp3");
    More_Games->runAction(eng::act::seq(eng::act::scaleTo(0.15f, 0.9f), eng::act::scaleTo(0.15f, 1.0f),
                                        eng::act::call([] { BridgeClass::MoreGame(); }),
                                        eng::act::wait(1.f)));
}
