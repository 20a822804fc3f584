// The scene's own touch handling: the input locks, the tap feedback, and the touch-began chain
// of hit tests over the scene's tappable sprites, in its fixed order. Item strips and category
// buttons are buttons with their own handlers (Panels.cpp) and are not part of the chain.
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"

namespace {

const char* const kTouchEnableKey = "Touch_Enable";

bool isIdle(const eng::Node* node) {
    return !node->isRunningAction();
}

}  // namespace

void Makeup_Dressup_View::Touch_Enable() {
    eng::director().setInputEnabled(true);
}

void Makeup_Dressup_View::Touch_Disable() {
    eng::director().setInputEnabled(false);
}

void Makeup_Dressup_View::Touch_Duration(float t) {
    // The last lock decides when input returns.
    unschedule(kTouchEnableKey);
    Touch_Disable();
    scheduleOnce([this](float) { Touch_Enable(); }, kTouchEnableKey, t);
}

void Makeup_Dressup_View::Tap_Sound() {
    if (MDV_Hand) {
        MDV_Hand->HideHand();
        MDV_Hand->HideRound1();
        MDV_Hand->HideRound2();
        MDV_Hand->HideArrow1();
    }
    eng::audio().playEffect("Button_Scale.mp3");
}

bool Makeup_Dressup_View::onTouchBegan(eng::Touch* touch) {
    // A second finger while the tool is held ends the hold, as a cancelled touch would: the
    // tool goes back to its tray and this touch does nothing else.
    if (Tool_Held && touch->getId() != toolTouchId) {
        releaseTool();
        return true;
    }
    const eng::Vec2 location = touch->getLocation();
    Touch_Point = convertToNodeSpace(location);
    const eng::Vec2 trayPoint = Tool_Tray->convertToNodeSpace(location);
    const eng::Vec2 popupPoint = Double_Popup->convertToNodeSpace(location);

    if (PopupOpen || Character_Layer->isRunningAction() || Tool_Held || Tool_Tray->isRunningAction() ||
        Unlock_Coin_Follower->isRunningAction() || Background->isRunningAction())
        return true;

    Text_Close();
    const bool hintsDone = eng::store().getBool(key::First_Time_Hint);

    // The guided game's copy of the first category button. The touch goes on down the chain.
    if (Hint_Dress_Button->getBoundingBox().containsPoint(Touch_Point) && isIdle(Hint_Dress_Button) &&
        Hint_Dress_Button->isVisible()) {
        Tap_Sound();
        Hint_Dress_Button->setVisible(false);
        Hint_Shade->setVisible(false);
        Hint_Shade->setOpacity(0);
        if (Hint_Shade->getTag() == -1) Hint_Shade->setLocalZOrder(7);
        using namespace eng::act;
        Hint_Shade->runAction(seq(wait(0.5f), show(), fadeIn(0.1f)));
        Hint_Dress_Button->setTag(Hint_Dress_Button->getTag() + 1);
        Bottom_D_Panel_In_Out();
        if (MDV_Hand)
            MDV_Hand->OneWayMove({181, 63 - Max_Gap_HEIGHT}, {450, 63 - Max_Gap_HEIGHT}, 45, 0.1f, 0.5f, -1);
        const int taps = Hint_Dress_Button->getTag();
        // Only the strip that the hand points at answers; its category buttons stay frozen.
        auto enableOnly = [](eng::ScrollStrip* strip, eng::Button* const* slots, eng::Button* const* buttons,
                             int count) {
            strip->setEnabled(true);
            for (int i = 0; i <= kLastItem; ++i) slots[i]->setEnabled(true);
            for (int c = 1; c <= count; ++c) {
                buttons[c]->setEnabled(false);
                buttons[c]->setBright(true);
            }
        };
        if (taps == 0 || taps == 1)
            enableOnly(Dress_Strip, Dress_Slot, Dress_Category_Button, kDressCategories);
        else if (taps == 2 || taps == 3)
            enableOnly(Makeup_Strip, Makeup_Slot, Makeup_Category_Button, kMakeupCategories);
    }

    // During the guided game the scene's own sprites wait for their step.
    if (!hintsDone && (Background->getTag() == kHintStepStart || Background->getTag() == kHintStepMakeup))
        return true;

    if (Double_OK_Button->getBoundingBox().containsPoint(popupPoint) && Double_Popup->isVisible() &&
        isIdle(Double_OK_Button)) {
        rewardOkFlow();
        return true;
    }
    if (Double_Check->getBoundingBox().containsPoint(popupPoint) && Double_Popup->isVisible()) {
        Tap_Sound();
        Double_Check->setVisible(!Double_Check->isVisible());
        return true;
    }
    if (Home_Button->getBoundingBox().containsPoint(Touch_Point) && isIdle(Home_Button) &&
        Home_Button->isVisible()) {
        homeFlow();
        return true;
    }
    if (Submit_Button->getBoundingBox().containsPoint(Touch_Point) && isIdle(Submit_Button) &&
        Submit_Button->isVisible()) {
        submitFlow();
        return true;
    }
    // The preview slides the panels by relative moves: not while one is still sliding.
    if (Object_Touch(this, Preview_Button, Touch_Point) && isIdle(Preview_Button) &&
        Preview_Button->isVisible() && Preview_Button->getOpacity() == 255 &&
        Preview_Button->getName() != kPreviewSpent && panelsSettled()) {
        previewFlow();
        return true;
    }
    if (Phase_Button->getBoundingBox().containsPoint(Touch_Point) && isIdle(Phase_Button)) {
        phaseSwitchFlow();
        return true;
    }
    if (Character_Layer->getName() == kSlidIn && Tool_Tray->getBoundingBox().containsPoint(Touch_Point) &&
        Tool_Sprite->isVisible()) {
        pickUpTool(touch, trayPoint);
        return true;
    }
    return true;
}

void Makeup_Dressup_View::onTouchMoved(eng::Touch* touch) {
    toolMoved(touch);
}

void Makeup_Dressup_View::onTouchEnded(eng::Touch* touch) {
    toolReleased(touch);
}

void Makeup_Dressup_View::onTouchCancelled(eng::Touch* touch) {
    toolReleased(touch);
}
