// The phase flow: the switch between dress-up and makeup, picking the makeup tool up from its
// tray, and letting it go again when the finger lifts (or its touch is cancelled).
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "play/PlayKit.h"

namespace {

using namespace eng::act;

constexpr float kPhaseSlideSeconds = 0.5f;
constexpr eng::Vec2 kPhaseButtonSlide{500, 0};
// The panels of the other phase come in once this one's have left; the model zooms meanwhile.
constexpr float kPanelsInAfter = 1.f;
constexpr float kZoomAfter = 0.5f;
constexpr const char* kPanelsInKey = "phaseSwitchPanels";
constexpr const char* kZoomKey = "phaseSwitchZoom";

}  // namespace

bool Makeup_Dressup_View::panelsSettled() const {
    for (const eng::Node* n :
         {static_cast<const eng::Node*>(Makeup_Bottom_Panel),
          static_cast<const eng::Node*>(Makeup_Side_Panel), static_cast<const eng::Node*>(Dress_Bottom_Panel),
          static_cast<const eng::Node*>(Dress_Side_Panel), static_cast<const eng::Node*>(Phase_Button),
          static_cast<const eng::Node*>(Coin_Panel)})
        if (n && n->isRunningAction()) return false;
    return true;
}

void Makeup_Dressup_View::phaseSwitchFlow() {
    if (Background->getTag() == kHintStepPainting) return;
    // The panels slide by relative moves: a switch on top of a slide still under way would
    // leave a panel short of (or past) its place for good.
    if (!panelsSettled()) return;
    Tap_Sound();
    const bool guided = !eng::store().getBool(key::First_Time_Hint);
    if (guided) {
        Background->setTag(kHintStepMakeup);
        play::setControlEnabled(Makeup_Strip, true);
        for (int i = 0; i <= kLastItem; ++i) play::setControlEnabled(Makeup_Slot[i], true);
    }

    putCoinPopupAway();
    if (Canvas_Dirty) {
        Clear_Texture();
        Canvas_Dirty = false;
    }
    Category_Popup_Shown = false;
    Last_Dress_Category = 0;
    Makeup_Category = 1;
    Last_Makeup_Category = 0;
    const int firstDress = isDressLevel() ? 2 : 1;
    Dress_Category = firstDress;

    if (Makeup_Phase) {
        Makeup_Phase = false;
        Bottom_M_Panel_In_Out();
        Side_M_Panel_In_Out();
        Side_Panel_Dressup_Selected_Effect();
        Bottom_Panel_Dressup_Selected_Effect();
        scheduleOnce(
            [this](float) {
                Bottom_D_Panel_In_Out();
                Side_D_Panel_In_Out();
            },
            kPanelsInKey, kPanelsInAfter);
    } else {
        Makeup_Phase = true;
        Bottom_D_Panel_In_Out();
        Side_D_Panel_In_Out();
        Side_Panel_Makeup_Selected_Effect();
        Bottom_Panel_Makeup_Selected_Effect();
        scheduleOnce(
            [this](float) {
                Bottom_M_Panel_In_Out();
                Side_M_Panel_In_Out();
            },
            kPanelsInKey, kPanelsInAfter);
        // From whichever dress-up view into the makeup close view.
        Character_Layer->setName(kSlidOut);
        if (guided) {
            Hint_Shade->setOpacity(0);
            Hint_Shade->setVisible(true);
            Hint_Shade->runAction(seq(wait(1.5f), fadeIn(0.2f)));
            if (MDV_Hand)
                MDV_Hand->OneWayMove({181, 63 - Max_Gap_HEIGHT}, {450, 63 - Max_Gap_HEIGHT}, 45, 1.5f, 0.5f,
                                     -1);
        }
    }
    scheduleOnce([this](float) { Zoom_In_Out(); }, kZoomKey, kZoomAfter);

    Tool_Tray->setName(kSlidOut);
    Move_Panel_In_OUT();
    // The button always names the other phase.
    const char* picture = Makeup_Phase ? "MV_Dress.png" : "MV_Makeup.png";
    Phase_Button->runAction(seq(show(), easeBackIn(moveBy(kPhaseSlideSeconds, kPhaseButtonSlide)),
                                call([this, picture] { Phase_Button->setTexture(picture); }), wait(0.5f),
                                easeBackOut(moveBy(kPhaseSlideSeconds, -kPhaseButtonSlide)),
                                call([this, firstDress] {
                                    Last_Makeup_Category = 1;
                                    Last_Dress_Category = firstDress;
                                })));
    Touch_Duration(1.f);
}

void Makeup_Dressup_View::pickUpTool(eng::Touch* touch, eng::Vec2 trayPoint) {
    Tap_Sound();
    Tool_Held = true;
    toolTouchId = touch ? touch->getId() : 0;
    Tool_Sprite->stopAllActions();
    Tool_Sprite->setScale(1.f);
    // The tool sits where its tip meets the paint point, 200 above the finger.
    eng::Vec2 offset{35, -120};
    if (Makeup_Category == 7)
        offset = {100, -130};
    else if (Makeup_Category == 6)
        offset = {40, -100};
    Tool_Sprite->setPosition(trayPoint.x + offset.x, trayPoint.y + offset.y + 200.f);
    Tool_Sprite->setRotation(-25.f);
}

void Makeup_Dressup_View::toolReleased(eng::Touch* touch) {
    // Another finger lifting does not drop the tool.
    if (touch && Tool_Held && touch->getId() != toolTouchId) return;
    if (touch) Touch_Point = convertToNodeSpace(touch->getLocation());
    releaseTool();
}

void Makeup_Dressup_View::releaseTool() {
    if (!Tool_Held) return;
    // Whatever the category, the hold ends here: a hold left set would make the scene ignore
    // every later touch.
    Tool_Held = false;
    if (Makeup_Category == 1 || Makeup_Category == 3) return;

    const eng::Size tray = Tool_Tray->getContentSize();
    Tool_Sprite->runAction(
        together(moveTo(0.2f, {tray.width / 2.f, tray.height / 2.f}), rotateTo(0.2f, 0.f)));
    Scale_In_out(Tool_Sprite, 0.f, -1);
    if (!Canvas_Dirty) return;
    Hint_Shade->setVisible(false);
    Hint_Shade->setTexture("Black_Screen.png");
    if (!eng::store().getBool(key::First_Time_Hint)) {
        // The guided game's lips are painted: the preview is next.
        Preview_Button->setOpacity(255);
        Preview_Button->setVisible(true);
        if (MDV_Hand)
            MDV_Hand->TapEffect(
                {Preview_Button->getPositionX(), Preview_Button->getPositionY() + Device_Height}, 0.3f, 0.5f,
                -1, -45);
    }
}
