// Taps on the dress-up panels: a category button on the right, an item slot in the strip below,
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

void Makeup_Dressup_View::Side_D_Panel_Click(eng::Button* sender, eng::TouchEventType type) {
    // Every touch event is dropped while a panel, the model or an item is moving or a popup is
    // open, so no handler state changes halfway through an animation.
    if (Dress_Bottom_Panel->isRunningAction() || Character_Layer->isRunningAction() ||
        Unlock_Coin_Follower->isRunningAction() || Background->isRunningAction() || PopupOpen)
        return;
    Text_Close();
    if (type != eng::TouchEventType::Ended) return;
    const int d = sender->getTag();
    if (d < 1 || d > kDressCategories) return;
    // Tapping the current category again does nothing, unless a locked category's message was up:
    // Text_Close has just closed it, and the second tap has to open it again.
    if (d == Dress_Category && !Category_Popup_Shown) return;

    Dress_Category = d;
    Side_Panel_Dressup_Selected_Effect();
    // Text_Close has set the category buttons' names to "0", so the lock mark has to be set anew
    // before this read. Reading the name straight after Text_Close would find the category open.
    const bool locked = sender->getName() == kTrophyLocked;
    Tap_Sound();

    using namespace eng::act;
    if (locked) {
        Category_Popup_Shown = true;
        Category_Popup_Position =
            convertToNodeSpace(sender->getParent()->convertToWorldSpace(sender->getPosition()));
        eng::Sprite* message = Dress_Category_Popup[d];
        message->setPosition(Category_Popup_Position + eng::Vec2(-70, 60));
        message->setTexture(stringFormat("MV_Trophy_Popup_D_%d.png", d));
        eng::audio().playEffect("Tool_Exit.mp3");
        // Text_Close leaves the messages at scale 0, so this one grows from nothing to 0.6.
        message->runAction(scaleTo(0.1f, 0.6f));
    } else {
        Category_Popup_Shown = false;
        Bottom_D_Panel_In_Out();
        // Recorded only for an open category, so Bottom_D_Panel_Click can return to it after a
        // locked one was tapped.
        Last_Dress_Category = Dress_Category;
        // Necklace, earrings and goggles are shown close up, the rest far.
        Character_Layer->setName(d >= 6 && d <= 8 ? kSlidOut : kSlidIn);
        // The name set above is the opposite of the view wanted, because Dressup_Zoom toggles:
        // category 7 enters as kSlidOut and ends close up.
        Dressup_Zoom();
    }

    if (!eng::store().getBool(key::First_Time_Hint)) {
        Hint_Shade->setVisible(true);
        if (MDV_Hand)
            MDV_Hand->OneWayMove({181, 63 - Max_Gap_HEIGHT}, {450, 63 - Max_Gap_HEIGHT}, 45, 0.8f, 0.5f, -1);
    }
}

void Makeup_Dressup_View::Bottom_D_Panel_Click(eng::Button* sender, eng::TouchEventType type) {
    if (Dress_Bottom_Panel->isRunningAction() || Character_Layer->isRunningAction() ||
        Unlock_Coin_Follower->isRunningAction() || PopupOpen)
        return;
    Text_Close();
    if (type != eng::TouchEventType::Ended) return;
    // A locked category's message is up: the tap belongs to the strip that is shown.
    if (Category_Popup_Shown) Dress_Category = Last_Dress_Category;
    if (Dress_Category < 1 || Dress_Category > kDressCategories) return;
    const int item = sender->getTag();
    if (item < 0 || item > kLastItem) return;
    // The item already worn is ignored, but a visible lock lets the tap through to the coin popup.
    if (item == Dress_Selected[Dress_Category] && !Dress_Lock[item]->isVisible()) return;

    // Kept apart from Dress_Selected, which stays on the worn item while a locked one is only
    // being asked about.
    Pending_Item = item;
    Tap_Sound();
    if (Dress_Lock[item]->isVisible()) {
        Coin_Popup->setScale(Item_Scale);
        Coin_Popup->setVisible(true);
        Disable_Scroll_Method();
    } else {
        // Apply_Dressup_Item reads its item from here, so the selection has to be stored before
        // the call.
        Dress_Selected[Dress_Category] = item;
        Apply_Dressup_Item();
    }

    if (!eng::store().getBool(key::First_Time_Hint)) {
        eng::Vec2 tapAt{595, isDressLevel() ? 862.f : 757.f};
        if (Dress_Category == 3) {
            // The second category is done: the phase button is next.
            Background->setTag(kHintStepPhaseNext);
            tapAt = Phase_Button->getPosition();
        }
        if (MDV_Hand) MDV_Hand->TapEffect(tapAt, 0.f, 0.6f, -1, 45);
        // In the guided game an item tap opens the way to category 3; once the item tapped belongs
        // to category 3, the hand points at the phase button instead.
        play::setControlEnabled(Dress_Side_Strip, true);
        play::setControlEnabled(Dress_Category_Button[3], true);
    }
    Hint_Shade->setVisible(false);
}
