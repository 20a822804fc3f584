// The play scene's way out: the preview that shows the whole look and brings the submit button,
// the submit with its judging countdown, the reward OK of a won result, and the way home.
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/Scenes.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"

namespace {

// The preview sends these away and brings them back with one move each.
constexpr float kSlideTime = 0.5f;

void slideAway(eng::Node* node, eng::Vec2 by) {
    if (node) node->runAction(eng::act::seq(eng::act::moveBy(kSlideTime, by), eng::act::hide()));
}

void slideBack(eng::Node* node, eng::Vec2 by) {
    if (node) node->runAction(eng::act::seq(eng::act::show(), eng::act::moveBy(kSlideTime, by)));
}

}  // namespace

void Makeup_Dressup_View::previewFlow() {
    const bool guided = !eng::store().getBool(key::First_Time_Hint);
    Tap_Sound();
    putCoinPopupAway();
    if (Canvas_Dirty) {
        Clear_Texture();
        Canvas_Dirty = false;
    }
    Submit_Button->setVisible(false);
    Tool_Tray->setName(kSlidOut);
    Move_Panel_In_OUT();

    if (guided) {
        // The guided game previews once: from here the player must submit.
        Preview_Button->setName(kPreviewSpent);
        Hint_Shade->setOpacity(0);
        Hint_Shade->setVisible(true);
        Hint_Shade->runAction(eng::act::fadeIn(1.0f));
        if (MDV_Hand) MDV_Hand->TapEffect(Submit_Button->getPosition(), 1.0f, 0.5f, -1, -45);
    }

    // The button ducks out, changes its face to what the next tap does, and comes back.
    Preview_Button->runAction(eng::act::seq(eng::act::scaleTo(0.1f, 0.5f), eng::act::scaleTo(0.1f, 0.6f),
                                            eng::act::moveBy(kSlideTime, {-500, 0}), eng::act::call([this] {
                                                if (Preview_Button->getTag() == 1) {
                                                    Scale_In_out(Submit_Button, 0.f, 1);
                                                    Submit_Button->setVisible(true);
                                                    Preview_Button->setTexture("BT_Back_Button.png");
                                                } else {
                                                    Submit_Button->setVisible(false);
                                                    Preview_Button->setTexture("BT_Preview.png");
                                                }
                                            }),
                                            eng::act::moveBy(kSlideTime, {500, 0})));

    eng::Node* side = Makeup_Phase ? static_cast<eng::Node*>(Makeup_Side_Panel) : Dress_Side_Panel;
    eng::Node* bottom = Makeup_Phase ? static_cast<eng::Node*>(Makeup_Bottom_Panel) : Dress_Bottom_Panel;
    if (Preview_Button->getTag() == -1) {
        // Into the preview: the whole model in the far view, every panel out of the way.
        Character_Layer->setName(kSlidIn);
        Zoom_In_Out();
        eng::audio().playEffect("PanelOut.mp3");
        Preview_Button->setTag(1);
        if (MDV_STN) MDV_STN->Hide_All_Btn();
        slideAway(Coin_Panel, {0, 500});
        slideAway(Phase_Button, {500, 0});
        slideAway(side, {500, 0});
        slideAway(bottom, {0, -500});
    } else {
        // Back to the phase the preview came from, in the view that phase had.
        if (Makeup_Phase) {
            Character_Layer->setName(kSlidOut);
            Zoom_In_Out();
        } else if (zoomDressCategory() >= 6 && zoomDressCategory() <= 8) {
            Character_Layer->setName(kSlidOut);
            Dressup_Zoom();
        }
        eng::audio().playEffect("PanelIn.mp3");
        Preview_Button->setTag(-1);
        if (MDV_STN) MDV_STN->Show_All_Btn();
        slideBack(Coin_Panel, {0, -500});
        slideBack(Phase_Button, {-500, 0});
        slideBack(side, {-500, 0});
        slideBack(bottom, {0, 500});
    }
    Touch_Duration(0.5f);
}

void Makeup_Dressup_View::submitFlow() {
    Tap_Sound();
    Hint_Shade->setVisible(false);
    if (!eng::store().getBool(key::First_Time_Hint)) {
        Preview_Button->stopAllActions();
        Preview_Button->setVisible(false);
        Preview_Button->setOpacity(0);
    }

    eng::audio().playEffect("Avtar_Change_SFX.mp3");
    // Tag 1 marks the judging: the chat runs until the result sets 2.
    Submit_Button->setTag(1);
    Submit_Button->runAction(
        eng::act::seq(eng::act::scaleTo(0.1f, 0.5f), eng::act::scaleTo(0.1f, 0.6f), eng::act::hide()));
    Preview_Button->setVisible(false);

    Touch_Duration(5.0f);

    // 0:03, 0:02, 0:01, one a second after a short wait.
    auto countDown = eng::act::call([this] {
        eng::audio().playEffect("Timer_sfx.mp3");
        --Countdown_Value;
        Timer_Label->setString(stringFormat("0:0%d", Countdown_Value));
    });
    Timer_Sprite->runAction(eng::act::seq(eng::act::wait(0.5f), eng::act::show(),
                                          eng::act::repeat(eng::act::seq(countDown, eng::act::wait(1.f)), 3),
                                          eng::act::hide()));

    Player_Avatar->setVisible(true);
    Character_Layer->runAction(
        eng::act::together(eng::act::moveBy(0.5f, {-150, -70}), eng::act::scaleTo(0.5f, 0.18f)));

    scheduleOnce([this](float) { Enter_Compitition_Character(); }, "Enter_Compitition_Character", 4.5f);
}

void Makeup_Dressup_View::homeFlow() {
    Tap_Sound();
    Icon_Show_true = false;
    if (MDV_STN) MDV_STN->Icon_Hide();
    // The guided game ends for good with the first way home.
    auto& store = eng::store();
    store.setBool(key::First_Time_Hint, true);
    store.flush();
    Home_Button->runAction(
        eng::act::seq(eng::act::scaleTo(0.1f, 0.5f), eng::act::scaleTo(0.1f, 0.6f), eng::act::call([] {
                          eng::director().replaceScene(scenes::levelScreen(), eng::Transition::fadeUp(1.0f));
                      }),
                      eng::act::wait(1.f)));
}
