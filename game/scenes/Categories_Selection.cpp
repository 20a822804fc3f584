// The mode and opponent selection: the opponent's picture and name flicker through the roster,
// the contestants fly apart, a five-card carousel spins to the level category of the coming game,
// and a single-shot Start button leads on to the versus intro.
#include "scenes/Categories_Selection.h"

#include "app/Design.h"
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/Roster.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"

namespace {

// Carousel slot `tag` (1 at the back .. 5 in front): the higher, the lower, larger and nearer.
eng::Vec2 cardPosition(int tag) {
    return {330.f, 560.f - 30.f * static_cast<float>(tag)};
}
float cardScale(int tag) {
    return 0.45f + 0.05f * static_cast<float>(tag);
}

// The saved opponent index. Above 26 (never written by the game) it starts again from 2; so
// does anything below 1, which names no one and would otherwise be shown. 1 ("Hazel") is a real
// name and stays: its first step goes to 2.
int savedOpponentIndex() {
    const int saved = eng::store().getInt(key::Avatar_Name_NO);
    return saved > 26 || saved < 1 ? 2 : saved;
}

}  // namespace

eng::Ref<eng::Scene> Categories_Selection::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Categories_Selection");
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<eng::Scene> scenes::categoriesSelection() {
    return Categories_Selection::createScene();
}

eng::Ref<Categories_Selection> Categories_Selection::create() {
    return eng::createAndInit<Categories_Selection>();
}

bool Categories_Selection::init() {
    if (!eng::Layer::init()) return false;

    nameStep = 0;
    carouselStep = 1;
    Avtar_Change = 1;
    Selected_Level = 1;
    Level_Categories = 5;
    Categories_Move = Categories_Move > 14 ? 11 : Categories_Move + 1;

    CS_STN = addChild(Setting_Panel::create(), 11);
    // The content rides on a root layer that the display fit lifts with the overlay, so on tall
    // screens the frame is centred instead of sitting on the bottom edge under a bare band.
    rootLayer = addChild(eng::Layer::create(), 0);

    background = addSprite(rootLayer, "LS_BG.png", kDesignCentre);
    header = addSprite(rootLayer, "CS_New_Game.png", {320, 1000 + Max_Gap_HEIGHT}, Item_Scale);
    vsBadge = addSprite(rootLayer, "CS_VS.png", {312, 496}, Item_Scale);
    playerPicture = addSprite(rootLayer, "CS_AVATAR_1.png", {150, 491}, Item_Scale);
    opponentPicture = addSprite(rootLayer, "CS_AVATAR_2.png", {490, 491}, Item_Scale);

    Name_Show_No = savedOpponentIndex();
    opponentName = addLabel(opponentPicture, rosterName(Name_Show_No), "MilkyNice-Clean.ttf", 55,
                            centreOf(opponentPicture) - eng::Vec2(0, 175));

    lines = addSprite(rootLayer, "CS_Lines.png", {320, 475}, Item_Scale);

    for (int i = 1; i <= kCards; ++i) {
        categoryCard[i - 1] =
            addHiddenSprite(rootLayer, stringFormat("CS_BG_%d.png", i), cardPosition(i), cardScale(i), i);
        categoryCard[i - 1]->setTag(i);
    }

    startButton = addHiddenSprite(rootLayer, "LS_Button_Frame_1.png", {320, 80}, 0.f, 5);
    addSprite(startButton, "LS_Start.png", centreOf(startButton));
    startParticle = addParticles(startButton, "Play_Particle.plist", centreOf(startButton));
    startParticle->stopSystem();

    revealParticle = addParticles(rootLayer, "Opposite_Character_Particle.plist", {491, 481});
    revealParticle->stopSystem();

    auto listener = eng::TouchOneByOneListener::create();
    listener->onTouchBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    eng::eventDispatcher().addListenerWithSceneGraphPriority(listener, this);
    schedule([this](float) { Avtar_Character_Action(); }, "Avtar_Character_Action", 0.22f, kNameSteps - 1,
             0.5f);

    prepareDisplayFit(this, BridgeClass::scaleMyView(), CS_STN, rootLayer);
    scheduleUpdate();
    return true;
}

void Categories_Selection::Avtar_Character_Action() {
    ++nameStep;

    // Pictures 2, 3, 4, 5, then a random 2..4 and upwards again.
    Avtar_Change = Avtar_Change >= 5 ? eng::random().uniformInt(2, 4) : Avtar_Change + 1;
    opponentPicture->setTexture(stringFormat("CS_AVATAR_%d.png", Avtar_Change));

    Name_Show_No = nextRosterIndex(Name_Show_No);
    opponentName->setString(rosterName(Name_Show_No));
    eng::audio().playEffect("Tool_Exit.mp3");
    eng::store().setInt(key::Avatar_Name_NO, Name_Show_No);
    eng::store().flush();

    if (nameStep == 10) flyApart();
    if (nameStep == 1) changeSoundId = eng::audio().playEffect("Avtar_Change_SFX.mp3");
}

void Categories_Selection::flyApart() {
    eng::audio().stopEffect(changeSoundId);
    eng::audio().playEffect("RAYS_Show.mp3");
    revealParticle->resetSystem();

    using namespace eng::act;
    vsBadge->runAction(seq(wait(1.2f), easeBackOut(moveBy(0.5f, {0, 350}))));
    // Each contestant squashes towards the centre, then springs up into its top corner.
    auto fly = [](eng::Sprite* picture, eng::Vec2 squash, eng::Vec2 corner) {
        picture->runAction(seq(
            wait(1.2f), moveTo(0.15f, squash),
            together(seq(scaleTo(0.15f, 0.5f, 0.7f), scaleTo(0.15f, 0.7f, 0.5f), scaleTo(0.15f, 0.6f, 0.6f)),
                     moveTo(0.3f, corner))));
    };
    fly(opponentPicture, {400, 676}, {490, 841});
    fly(playerPicture, {240, 676}, {150, 841});
    for (auto* card : categoryCard) card->runAction(seq(wait(1.5f), show()));

    schedule([this](float) { Categories_Action(); }, "Categories_Action", 0.31f,
             static_cast<unsigned>(Categories_Move), 2.0f);
}

void Categories_Selection::Categories_Action() {
    ++carouselStep;
    eng::audio().playEffect("Tool_Exit.mp3");

    for (int i = kCards; i >= 1; --i) {
        auto* card = categoryCard[i - 1];
        card->stopAllActions();
        card->setTag(card->getTag() + 1 == 6 ? 1 : card->getTag() + 1);
        card->setVisible(true);
    }
    using namespace eng::act;
    for (int i = kCards; i >= 1; --i) {
        auto* card = categoryCard[i - 1];
        const int tag = card->getTag();
        auto raise = call([card, tag] { card->setLocalZOrder(tag); });
        if (tag == 1) {
            // Leaves the front for the back: lifts, goes behind the others, settles.
            card->runAction(seq(together(moveBy(0.15f, {0, 80}), scaleTo(0.15f, 0.65f)), raise,
                                together(scaleTo(0.15f, cardScale(tag)), moveTo(0.15f, cardPosition(tag)))));
        } else {
            const auto opacity = static_cast<uint8_t>((5 * tag - 51) & 0xff);
            card->runAction(together(moveTo(0.3f, cardPosition(tag)), scaleTo(0.3f, cardScale(tag)),
                                     fadeTo(0.3f, opacity), seq(wait(0.15f), raise)));
        }
    }

    Level_Categories = Level_Categories < 2 ? 5 : Level_Categories - 1;
    if (carouselStep == Categories_Move) showStartButton();
}

void Categories_Selection::showStartButton() {
    using namespace eng::act;
    background->runAction(seq(
        wait(1.f), call([this] {
            eng::audio().playEffect("Reward_Popup_Open.mp3");
            startButton->setScale(Item_Scale);
            startButton->setVisible(true);
            Scale_In_out(startButton, 0.f, 1);
        }),
        repeatForever(seq(
            call([this] { Frame_Animation_WO_SOUND(startButton, 0.f, 1, 22, "LS_Button_Frame_", 1, 0.1f); }),
            wait(8.f)))));
}

bool Categories_Selection::onTouchBegan(eng::Touch* touch) {
    // In the space where the button is drawn.
    const auto point = rootLayer->convertToNodeSpace(touch->getLocation());
    // The tag leaves its default -1 on the first accepted tap, which makes Start single-shot.
    if (!PopupOpen && startButton->isVisible() && startButton->getTag() == -1 &&
        startButton->getBoundingBox().containsPoint(point)) {
        eng::audio().playEffect("Sparkle_1.mp3");
        startButton->stopAllActions();
        startButton->setTag(1);
        startParticle->resetSystem();
        using namespace eng::act;
        startButton->runAction(seq(scaleTo(0.1f, 0.5f), scaleTo(0.1f, 0.6f), wait(1.5f), call([] {
                                       eng::director().replaceScene(scenes::avtarVsScreen(),
                                                                    eng::Transition::rotoZoom(0.7f));
                                   })));
    }
    return true;
}

void Categories_Selection::update(float) {
    applyDisplayFit(this, BridgeClass::scaleMyView(), CS_STN, rootLayer);
}
