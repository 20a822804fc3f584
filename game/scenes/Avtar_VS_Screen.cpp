// The versus intro: the contestants slide in, a "VS" burst plays between them, the pictures
// settle into the corners, and the play scene takes over at 5 s. No touch interaction of its own.
#include "scenes/Avtar_VS_Screen.h"

#include "app/Design.h"
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/Roster.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"

namespace {

// Slides in while squashing one way and then the other.
eng::ActionRef squashIn(float seconds, eng::Vec2 to) {
    using namespace eng::act;
    return together(moveTo(seconds, to),
                    seq(scaleTo(seconds / 2, 0.8f, 0.6f), scaleTo(seconds / 2, 0.6f, 0.8f)));
}

eng::ActionRef settle(eng::Vec2 to) {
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

eng::Ref<eng::Scene> scenes::avtarVsScreen() {
    return Avtar_VS_Screen::createScene();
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
    rootLayer = addChild(eng::Layer::create(), 0);
    background = addSprite(rootLayer, "LS_BG.png", kDesignCentre);
    leftBackdrop = addHiddenSprite(rootLayer, stringFormat("AS_BG_%d.png", 1), {155, 657}, 1.f);
    rightBackdrop = addHiddenSprite(rootLayer, stringFormat("AS_BG_%d.png", 2), {437, 465}, 1.f);
    letterS = addHiddenSprite(rootLayer, "AS_Text_S.png", {434, 448}, Item_Scale);
    burst = addHiddenSprite(rootLayer, "AS_Effects.png", {292, 561}, Item_Scale);
    letterV = addHiddenSprite(rootLayer, "AS_Text_V.png", {173, 678}, Item_Scale);
    playerPicture = addHiddenSprite(rootLayer, "CS_AVATAR_1.png", {-100, 495}, Item_Scale);
    opponentPicture =
        addHiddenSprite(rootLayer, stringFormat("CS_AVATAR_%d.png", Avtar_Change), {750, 495}, Item_Scale);

    Name_Show_No = eng::store().getInt(key::Avatar_Name_NO);
    opponentName = addLabel(opponentPicture, rosterName(Name_Show_No), "MilkyNice-Clean.ttf", 55,
                            centreOf(opponentPicture) - eng::Vec2(0, 175));

    smokeParticle = addParticles(rootLayer, "CS_Smoke_Particle.plist", kDesignCentre);
    smokeParticle->stopSystem();
    starParticle = addParticles(rootLayer, "CS_Star_Particle.plist", kDesignCentre);
    starParticle->stopSystem();

    prepareDisplayFit(this, BridgeClass::scaleMyView(), AS_STN, rootLayer);
    scheduleUpdate();
    scheduleOnce([this](float) { Enter_Effect(); }, "Enter_Effect", 1.0f);
    scheduleOnce([this](float) { Replace_Scene(); }, "Replace_Scene", 5.0f);
    return true;
}

void Avtar_VS_Screen::Enter_Effect() {
    if (AS_STN) AS_STN->Show_All_Btn();
    eng::audio().playEffect("Avtra_VS_SFX.mp3");

    using namespace eng::act;
    for (auto* backdrop : {leftBackdrop, rightBackdrop})
        backdrop->runAction(seq(show(), moveTo(0.2f, kDesignCentre)));
    playerPicture->runAction(
        seq(show(), squashIn(0.6f, {195, 495}), call([this] { burstEffect(); }), settle({121, 874})));
    opponentPicture->runAction(seq(show(), squashIn(0.6f, {394, 491}), settle({500, 213})));
}

void Avtar_VS_Screen::burstEffect() {
    using namespace eng::act;
    burst->runAction(
        seq(show(), scaleTo(0.15f, 0.8f, 0.6f), scaleTo(0.15f, 0.6f, 0.8f), scaleTo(0.15f, 0.6f, 0.6f)));
    eng::audio().playEffect("swoosh.mp3");
    smokeParticle->resetSystem();
    starParticle->resetSystem();
    letterS->setVisible(true);
    letterV->setVisible(true);
    letterS->runAction(seq(squashIn(0.4f, {330, 552}), settle({361, 498})));
    letterV->runAction(seq(squashIn(0.4f, {278, 573}), settle({256, 598})));
}

void Avtar_VS_Screen::Replace_Scene() {
    eng::director().replaceScene(scenes::makeupDressupView(), eng::Transition::fadeTilesTopRight(0.5f));
}

void Avtar_VS_Screen::update(float) {
    applyDisplayFit(this, BridgeClass::scaleMyView(), AS_STN, rootLayer);
}
