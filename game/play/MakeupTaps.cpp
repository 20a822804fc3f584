// Taps on the makeup panels: a category button on the right, an item slot in the strip below,
// with the guided first game's steps that follow them.
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "play/PlayKit.h"

namespace {

// The hand swiping along the item strip, the guided game's "pick one of these".
void swipeAlongStrip(float delay) {
    if (MDV_Hand)
        MDV_Hand->OneWayMove({181, 63 - Max_Gap_HEIGHT}, {450, 63 - Max_Gap_HEIGHT}, 45, delay, 0.5f, -1);
}

}  // namespace

bool Makeup_Dressup_View::makeupPanelsBusy() const {
    return Makeup_Bottom_Panel->isRunningAction() || Character_Layer->isRunningAction() ||
           Tool_Tray->isRunningAction() || Unlock_Coin_Follower->isRunningAction() || PopupOpen;
}

void Makeup_Dressup_View::Side_M_Panel_Click(eng::Button* sender, eng::TouchEventType type) {
    if (makeupPanelsBusy() || Background->isRunningAction()) return;
    Text_Close();
    if (type != eng::TouchEventType::Ended || !sender) return;
    const int c = sender->getTag();
    if (!isMakeupCategory(c)) return;
    if (c == Makeup_Category && !Category_Popup_Shown) return;

    if (Canvas_Dirty) {
        Clear_Texture();
        Canvas_Dirty = false;
    }
    Tap_Sound();
    Makeup_Category = c;
    Side_Panel_Makeup_Selected_Effect();

    using namespace eng::act;
    if (sender->getName() == kTrophyLocked) {
        // Locked by trophies: its message at the button; the strip and the tray keep the
        // category they show.
        Category_Popup_Shown = true;
        Category_Popup_Position =
            convertToNodeSpace(sender->getParent()->convertToWorldSpace(sender->getPosition()));
        eng::Sprite* message = Makeup_Category_Popup[c];
        message->setPosition(Category_Popup_Position + eng::Vec2(-70, 60));
        message->setTexture(stringFormat("MV_Trophy_Popup_M_%d.png", c));
        eng::audio().playEffect("Tool_Exit.mp3");
        message->runAction(scaleTo(0.1f, 0.6f));
        Tool_Tray->setName(kSlidOut);
        Move_Panel_In_OUT();
        if (play::isGuidedGame()) {
            Hint_Shade->setVisible(true);
            swipeAlongStrip(0.5f);
        }
        return;
    }

    if (play::isGuidedGame()) {
        Hint_Shade->setVisible(true);
        swipeAlongStrip(1.f);
    }
    Category_Popup_Shown = false;
    Tool_Tray->setName(kSlidOut);
    Move_Panel_In_OUT();
    Bottom_M_Panel_In_Out();
    Touch_Duration(0.2f);
    Last_Makeup_Category = Makeup_Category;
}

void Makeup_Dressup_View::Bottom_M_Panel_Click(eng::Button* sender, eng::TouchEventType type) {
    if (makeupPanelsBusy()) return;
    Text_Close();
    if (type != eng::TouchEventType::Ended || !sender) return;
    // A locked category's message is up: the tap belongs to the strip that is shown.
    if (Category_Popup_Shown) Makeup_Category = Last_Makeup_Category;
    const int c = Makeup_Category;
    if (!isMakeupCategory(c)) return;
    const int item = sender->getTag();
    if (item < 0 || item > kLastItem) return;
    const bool painted = c != 1 && c != 3;

    // The item already on does nothing. For a painted category that means its tray is in: an
    // item chosen but never painted is chosen again by a tap, which brings its tray back.
    const bool alreadyOn = item == Makeup_Selected[c] && !Makeup_Lock[item]->isVisible() &&
                           (!painted || Tool_Tray->getName() == kSlidIn);
    if (alreadyOn) return;

    if (painted && Canvas_Dirty) {
        Clear_Texture();
        Canvas_Dirty = false;
    }
    Tap_Sound();
    Pending_Makeup_Item = item;
    if (Makeup_Lock[item]->isVisible()) {
        Coin_Popup->setScale(Item_Scale);
        Coin_Popup->setVisible(true);
        Disable_Scroll_Method();
    } else {
        Makeup_Selected[c] = item;
        Apply_Makeup_Item();
    }

    if (!play::isGuidedGame()) return;
    if (c == 1) {
        // The hair is on: the lips category is next.
        if (MDV_Hand) MDV_Hand->TapEffect({575, 872}, 0.f, 0.6f, -1, 45);
        play::setControlEnabled(Makeup_Side_Strip, true);
        play::setControlEnabled(Makeup_Category_Button[2], true);
        Hint_Shade->setVisible(false);
        return;
    }
    // A painted item is chosen: the face shows through the shade where the tool should go.
    using namespace eng::act;
    Background->setTag(kHintStepPainting);
    Hint_Shade->setTexture("MDV_Face_Black_Clip.png");
    Hint_Shade->setVisible(true);
    Lips_Line_Hint->setVisible(true);
    Lips_Line_Hint->stopAllActions();
    Lips_Line_Hint->runAction(repeatForever(blink(1.f, 2)));
    if (MDV_Hand) MDV_Hand->OneWayMove({62, 340}, {361, 400}, -50, 1.f, 0.7f, -1);
}
