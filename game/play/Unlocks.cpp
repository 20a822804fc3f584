// Item locks and the unlock flow: trophy-locked category buttons, buying a locked item for coins
// (a coin trail flies to the strip), the not-enough-coins popup, and unlocking by a rewarded ad
// (listener registered while the ad is awaited, answer polled every frame on the main thread).
// An item asked for with an ad is the category's choice only while its popup is up and it may
// still be paid: otherwise the owned choice it replaced is back. One purchase pays once, by
// coins or by the ad, whichever answers first.
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "engine/runtime/Engine.h"
#include "play/Makeup_Dressup_View.h"
#include "play/PlayKit.h"

namespace {

const char* const kAdScheduleKey = "AD_Schedule";

// The button pulse of the popup's buy and watch buttons: back to their natural size at the end.
eng::ActionRef popupButtonPulse() {
    using namespace eng::act;
    return seq(scaleTo(0.1f, 1.5f), scaleTo(0.1f, 1.f / Item_Scale));
}

}  // namespace

void Makeup_Dressup_View::Lock_Item() {
    for (int k = 1; k <= 5; ++k) {
        const int d = Dress_Lock_Category[k];
        if (Dress_Lock_Trophies[k] <= Collected_Trophy || d < 1 || d > kDressCategories) continue;
        Dress_Category_Button[d]->setName(kTrophyLocked);
        play::setPictures(Dress_Category_Button[d], stringFormat("MV_Lock_D_%d.png", d));
    }
    for (int k = 1; k <= 3; ++k) {
        const int c = Makeup_Lock_Category[k];
        if (Makeup_Lock_Trophies[k] <= Collected_Trophy || c < 1 || c > kMakeupCategories) continue;
        Makeup_Category_Button[c]->setName(kTrophyLocked);
        play::setPictures(Makeup_Category_Button[c], stringFormat("MV_Lock_M_%d.png", c));
    }
}

Makeup_Dressup_View::PendingUnlock Makeup_Dressup_View::pendingTarget() const {
    PendingUnlock target;
    target.active = true;
    target.makeup = Makeup_Phase;
    target.category = Makeup_Phase ? Makeup_Category : Dress_Category;
    target.item = Makeup_Phase ? Pending_Makeup_Item : Pending_Item;
    return target;
}

void Makeup_Dressup_View::choosePending() {
    if (int* choice = choiceOf(Makeup_Phase, Makeup_Phase ? Makeup_Category : Dress_Category))
        *choice = Makeup_Phase ? Pending_Makeup_Item : Pending_Item;
}

int* Makeup_Dressup_View::choiceOf(bool makeup, int category) {
    if (makeup) return isMakeupCategory(category) ? &Makeup_Selected[category] : nullptr;
    return category >= 1 && category <= kDressCategories ? &Dress_Selected[category] : nullptr;
}

void Makeup_Dressup_View::restoreUnpaidChoice() {
    if (!pendingUnlock.active || !pendingUnlock.chosen) return;
    const PendingUnlock& wait = pendingUnlock;
    pendingUnlock.chosen = false;
    // Bought with coins while its ad was awaited: it is owned and stays the choice.
    if (!eng::Engine::instance() || isItemOwned(wait.makeup, wait.category, wait.item)) return;
    int* choice = choiceOf(wait.makeup, wait.category);
    if (choice && *choice == wait.item) *choice = wait.previous;
}

void Makeup_Dressup_View::putCoinPopupAway() {
    Coin_Popup->setScale(0.f);
    Coin_Popup->setVisible(false);
    // Its ad may still answer (a late reward still unlocks the item), but the item is no longer
    // what the player is choosing.
    restoreUnpaidChoice();
}

void Makeup_Dressup_View::Coin_Method_Call(eng::Button*, eng::TouchEventType type) {
    if (Unlock_Coin_Follower->isRunningAction() || PopupOpen) return;
    if (type != eng::TouchEventType::Ended) return;
    if (Coin_CNT < kItemPrice) {
        Coin_Popup_Open();
        return;
    }
    using namespace eng::act;
    Coin_Buy_Button->runAction(popupButtonPulse());
    // What is bought is fixed now; the trail only delays the payment.
    const PendingUnlock target = pendingTarget();
    Unlock_Coin_Follower->setPosition(472, Coin_Target_Y);
    Unlock_Coin_Follower->resetSystem();
    eng::audio().playEffect("level_star_01.mp3");
    Unlock_Coin_Follower->runAction(
        seq(moveTo(1.f, {208, 100 - Max_Gap_HEIGHT}), call([this, target] { coinsLanded(target); })));
}

void Makeup_Dressup_View::coinsLanded(const PendingUnlock& target) {
    // An ad that paid while the coins flew (its answer may still wait for this frame's poll)
    // unlocks first. Whichever pays first unlocks; the other takes nothing and unlocks nothing.
    if (pendingUnlock.active && AD_Unlock) AD_Schedule();
    if (isItemOwned(target.makeup, target.category, target.item)) return;

    Coin_CNT = addToCount(Coin_CNT, -kItemPrice);
    saveCoins();
    // The payment ends any wait for an ad: an item still unpaid there gives its choice back
    // before the bought one is chosen.
    restoreUnpaidChoice();
    if (int* choice = choiceOf(target.makeup, target.category)) *choice = target.item;
    pendingUnlock = target;
    AD_Unlock = true;
    AD_Schedule();
}

void Makeup_Dressup_View::Coin_Popup_Open() {
    PopupOpen = true;
    eng::audio().playEffect("Tool_Exit.mp3");
    using namespace eng::act;
    Popup_Shade->runAction(fadeIn(0.2f));
    Not_Enough_Popup->runAction(seq(show(), scaleTo(0.15f, 0.7f), scaleTo(0.15f, Item_Scale)));
}

void Makeup_Dressup_View::OK_Method_Call(eng::Button*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    if (!Not_Enough_Popup->isVisible() || Not_Enough_OK_Button->isRunningAction()) return;
    using namespace eng::act;
    Not_Enough_OK_Button->runAction(
        seq(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.f), call([this] { Coin_Popup_Close(); })));
}

void Makeup_Dressup_View::Coin_Popup_Close() {
    PopupOpen = false;
    Popup_Shade->runAction(eng::act::fadeOut(0.2f));
    Not_Enough_Popup->setVisible(false);
}

void Makeup_Dressup_View::Reward_Method_Call(eng::Button*, eng::TouchEventType type) {
    if (Unlock_Coin_Follower->isRunningAction() || PopupOpen) return;
    if (type != eng::TouchEventType::Ended) return;
    Watch_AD_Button->runAction(popupButtonPulse());
    Reward_Call();
}

void Makeup_Dressup_View::Reward_Call() {
    Pelorin::setPelorinRewardListener(this);
    rewardListenerSet = true;
    // The item is chosen at once (and stays locked) while its ad is awaited; the owned choice
    // it replaces comes back unless the ad pays. Asking again for the same item keeps the
    // choice the first ask replaced.
    PendingUnlock target = pendingTarget();
    const PendingUnlock& waiting = pendingUnlock;
    if (waiting.active && waiting.chosen && waiting.makeup == target.makeup &&
        waiting.category == target.category && waiting.item == target.item) {
        target.previous = waiting.previous;
    } else {
        restoreUnpaidChoice();
        const int* choice = choiceOf(target.makeup, target.category);
        target.previous = choice ? *choice : 0;
    }
    target.chosen = true;
    choosePending();
    pendingUnlock = target;
    // Cleared before the ad is asked for: an answer that comes back at once from the ad's own
    // thread must not be wiped.
    AD_Unlock = false;
    BridgeClass::Show_Reward_Ad();
    unschedule(kAdScheduleKey);
    schedule([this](float) { AD_Schedule(); }, kAdScheduleKey);
}

void Makeup_Dressup_View::Close_Method_Call(eng::Button*, eng::TouchEventType type) {
    if (Unlock_Coin_Follower->isRunningAction() || PopupOpen) return;
    if (type != eng::TouchEventType::Ended) return;
    using namespace eng::act;
    Coin_Close_Button->runAction(seq(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.f)));
    // Closing gives up the ad: a late reward unlocks nothing, and the previous choice is back.
    putCoinPopupAway();
    stopRewardWait();
}

void Makeup_Dressup_View::AD_Schedule() {
    if (!AD_Unlock) return;
    AD_Unlock = false;
    // Paid: the item stays chosen, nothing is given back.
    const PendingUnlock target = pendingUnlock;
    pendingUnlock = PendingUnlock{};
    Coin_Popup->setScale(0.f);
    Coin_Popup->setVisible(false);
    if (target.active) {
        auto& store = eng::store();
        store.setInt(itemUnlockKey(target.makeup, target.category, target.item, Level_Categories), 1);
        store.flush();
        refreshLockBadges();
        // Applied only while it is still what the player has chosen where it was asked for.
        if (target.makeup && Makeup_Phase && Makeup_Category == target.category &&
            Makeup_Selected[target.category] == target.item) {
            Apply_Makeup_Item();
        } else if (!target.makeup && !Makeup_Phase && Dress_Category == target.category &&
                   Dress_Selected[target.category] == target.item) {
            Apply_Dressup_Item();
        }
    }
    stopRewardWait();
}

void Makeup_Dressup_View::refreshLockBadges() {
    // Both strips may show the item just bought: makeup and dress-up categories 3..7 share keys.
    if (makeupStripCategory >= 1 && makeupStripCategory <= kMakeupCategories)
        for (int i = 0; i <= kLastItem; ++i)
            if (Makeup_Lock[i]->isVisible() && isItemOwned(true, makeupStripCategory, i))
                Makeup_Lock[i]->setVisible(false);
    if (dressStripCategory >= 1 && dressStripCategory <= kDressCategories)
        for (int i = 0; i <= kLastItem; ++i)
            if (Dress_Lock[i]->isVisible() && isItemOwned(false, dressStripCategory, i))
                Dress_Lock[i]->setVisible(false);
}

void Makeup_Dressup_View::stopRewardWait() {
    restoreUnpaidChoice();
    if (rewardListenerSet) {
        if (Pelorin::rewardListener() == this) Pelorin::removePelorinRewardListener();
        rewardListenerSet = false;
    }
    if (eng::Engine::instance()) unschedule(kAdScheduleKey);
    pendingUnlock = PendingUnlock{};
}

void Makeup_Dressup_View::onRewardAdLoaded() {}

void Makeup_Dressup_View::onRewardAdFailedToLoad() {}

void Makeup_Dressup_View::onUserEarnedReward() {
    // May run on the ad's own thread: only the flag, the poll does the rest.
    AD_Unlock = true;
}
