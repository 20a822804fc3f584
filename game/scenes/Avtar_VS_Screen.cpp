// The versus intro: the contestants slide in, a "VS" burst plays between them, the pictures
// settle into the corners, and the play scene takes over at 5 s. No touch interaction of its own.
#include "scenes/Avtar_VS_Screen.h"

#include "app/Design.h"
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/Roster.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "bridge/BridgeClass.h"
#include "engine/runtime/Engine.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"

namespace {

// Slides in while squashing one way and then the other.
eng::ActionRef Squash_In(float seconds, eng::Vec2 to) {
    using namespace eng::act;
    return together(moveTo(seconds, to),
                    seq(scaleTo(seconds / 2, 0.8f, 0.6f), scaleTo(seconds / 2, 0.6f, 0.8f)));
}

eng::ActionRef Settle(eng::Vec2 to) {
    using namespace eng::act;
    return together(scaleTo(0.3f, 0.6f), moveTo(0.3f, to));
}

}  // namespace

eng::Ref<eng::Scene> Avtar_VS_Screen::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Avtar_VS_Screen");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<Avtar_VS_Screen> Avtar_VS_Screen::create() {
    return eng::createAndInit<Avtar_VS_Screen>();
}

bool Avtar_VS_Screen::init() {
    if (!eng::Layer::init()) return false;

    Direction = 1;
    AS_STN = addChild(Setting_Panel::create(), 3);
    if (AS_STN) AS_STN->Hide_All_Btn();
    // The guided first game keeps its box ad.
    if (eng::store().getBool(key::First_Time_Hint)) BridgeClass::Hide_Box_Ad();

    // The content rides on a root layer that the display fit lifts with the overlay, so on tall
    // screens the frame is centred instead of sitting on the bottom edge under a bare band.
    Root_Layer = addChild(eng::Layer::create(), 0);
    Background = addSprite(Root_Layer, "LS_BG.png", kDesignCentre);
    Left_Backdrop = addHiddenSprite(Root_Layer, StringFormat("AS_BG_%d.png", 1), {155, 657}, 1.f);
    Right_Backdrop = addHiddenSprite(Root_Layer, StringFormat("AS_BG_%d.png", 2), {437, 465}, 1.f);
    Letter_S = addHiddenSprite(Root_Layer, "AS_Text_S.png", {434, 448}, Item_Scale);
    Burst = addHiddenSprite(Root_Layer, "AS_Effects.png", {292, 561}, Item_Scale);
    Letter_V = addHiddenSprite(Root_Layer, "AS_Text_V.png", {173, 678}, Item_Scale);
    Player_Picture = addHiddenSprite(Root_Layer, "CS_AVATAR_1.png", {-100, 495}, Item_Scale);
    Opponent_Picture =
        addHiddenSprite(Root_Layer, StringFormat("CS_AVATAR_%d.png", Avtar_Change), {750, 495}, Item_Scale);

    Name_Show_No = eng::store().getInt(key::Avatar_Name_NO);
    auto name = eng::Label::createWithTTF(Roster_Name(Name_Show_No), "MilkyNice-Clean.ttf", 55);
    const auto size = Opponent_Picture->getContentSize();
    name->setPosition(size.width / 2, size.height / 2 - 175);
    Opponent_Name = Opponent_Picture->addChild(std::move(name));

    auto emitter = [this](const char* file) {
        auto p = eng::Particles::create(file);
        p->setPosition(320, 568);
        p->setPositionType(eng::Particles::PositionType::Grouped);
        p->stopSystem();
        return Root_Layer->addChild(std::move(p), 0);
    };
    Smoke_Particle = emitter("CS_Smoke_Particle.plist");
    Star_Particle = emitter("CS_Star_Particle.plist");

    Prepare_Display_Fit(this);
    scheduleUpdate();
    scheduleOnce([this](float) { Enter_Effect(); }, "Enter_Effect", 1.0f);
    scheduleOnce([this](float) { Replace_Scene(); }, "Replace_Scene", 5.0f);
    return true;
}

void Avtar_VS_Screen::Enter_Effect() {
    if (AS_STN) AS_STN->Show_All_Btn();
    eng::audio().playEffect("Avtra_VS_SFX.mp3");

    using namespace eng::act;
    for (auto* backdrop : {Left_Backdrop, Right_Backdrop})
        backdrop->runAction(seq(show(), moveTo(0.2f, {320, 568})));
    Player_Picture->runAction(
        seq(show(), Squash_In(0.6f, {195, 495}), call([this] { Burst_Effect(); }), Settle({121, 874})));
    Opponent_Picture->runAction(seq(show(), Squash_In(0.6f, {394, 491}), Settle({500, 213})));
}

void Avtar_VS_Screen::Burst_Effect() {
    using namespace eng::act;
    Burst->runAction(
        seq(show(), scaleTo(0.15f, 0.8f, 0.6f), scaleTo(0.15f, 0.6f, 0.8f), scaleTo(0.15f, 0.6f, 0.6f)));
    eng::audio().playEffect("swoosh.mp3");
    Smoke_Particle->resetSystem();
    Star_Particle->resetSystem();
    Letter_S->setVisible(true);
    Letter_V->setVisible(true);
    Letter_S->runAction(seq(Squash_In(0.4f, {330, 552}), Settle({361, 498})));
    Letter_V->runAction(seq(Squash_In(0.4f, {278, 573}), Settle({256, 598})));
}

void Avtar_VS_Screen::Replace_Scene() {
    eng::director().replaceScene(Makeup_Dressup_View::createScene(),
                                 eng::Transition::fadeTilesTopRight(0.5f));
}

void Avtar_VS_Screen::update(float) {
    Apply_Display_Fit(this, AS_STN, Root_Layer);
}
