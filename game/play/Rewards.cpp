// The win payment: the reward OK with its double check box (a rewarded ad doubles the coins), the
// coin trail that pays, and the gift that follows with its own coins. A result pays once.
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "bridge/BridgeClass.h"
#include "bridge/Pelorin.h"
#include "effects/Effects.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"

namespace {

constexpr const char* kRewardOkKey = "Rewad_OK_Schedule";

}  // namespace

void Makeup_Dressup_View::saveCoins() {
    if (Coin_Label) Coin_Label->setString(stringFormat("%d", Coin_CNT));
    auto& store = eng::store();
    store.setInt(key::COIN_STORE, Coin_CNT);
    store.flush();
}

int Makeup_Dressup_View::winPayment(bool doubled, bool hintsDone) {
    // The guided first game pays three times as much.
    const int single = hintsDone ? 500 : 1500;
    return doubled ? 2 * single : single;
}

void Makeup_Dressup_View::rewardOkFlow() {
    if (winPaying) return;
    Double_OK_Button->runAction(eng::act::seq(eng::act::scaleTo(0.1f, 0.9f), eng::act::scaleTo(0.1f, 1.f),
                                              eng::act::call([this] { rewardOkPressed(); })));
}

void Makeup_Dressup_View::rewardOkPressed() {
    // A trail already on its way has paid this result.
    if (winPaying) return;
    if (Double_Check->isVisible()) {
        // Doubled: wait for the rewarded ad; OK answers again while it is awaited. An item
        // unlock still waiting for its own ad is given up, so one answer cannot serve both.
        stopRewardWait();
        Pelorin::setPelorinRewardListener(this);
        rewardListenerSet = true;
        doubleAdWaiting = true;
        // Cleared before the ad is asked for: an answer that comes back at once must not be wiped.
        AD_Unlock = false;
        BridgeClass::Show_Reward_Ad();
        unschedule(kRewardOkKey);
        schedule([this](float) { Rewad_OK_Schedule(); }, kRewardOkKey);
        return;
    }
    // Single: any doubled ad still awaited is called off, so a late answer cannot pay as well.
    cancelDoubleAd();
    winCoinTrail(winPayment(false, eng::store().getBool(key::First_Time_Hint)));
}

void Makeup_Dressup_View::cancelDoubleAd() {
    if (!doubleAdWaiting) return;
    doubleAdWaiting = false;
    unschedule(kRewardOkKey);
    if (Pelorin::rewardListener() == this) Pelorin::removePelorinRewardListener();
    rewardListenerSet = false;
}

void Makeup_Dressup_View::Rewad_OK_Schedule() {
    if (!AD_Unlock) return;
    AD_Unlock = false;
    cancelDoubleAd();
    if (winPaying) return;
    winCoinTrail(winPayment(true, eng::store().getBool(key::First_Time_Hint)));
}

void Makeup_Dressup_View::winCoinTrail(int amount) {
    winPaying = true;
    Coin_Follower->setPosition(327, 625);
    Coin_Follower->resetSystem();
    eng::audio().playEffect("level_star_01.mp3");
    Coin_Follower->runAction(eng::act::seq(
        eng::act::moveTo(1.0f, {472, Coin_Target_Y}), eng::act::call([this, amount] {
            Coin_CNT = addToCount(Coin_CNT, amount);
            saveCoins();
            Double_Popup->setVisible(false);
            for (eng::Node* n :
                 {static_cast<eng::Node*>(Progress_Back), static_cast<eng::Node*>(Result_Banner)})
                n->runAction(eng::act::seq(eng::act::wait(1.9f), eng::act::hide()));
            scheduleOnce([this](float) { Gift_Open(); }, "Gift_Open", 2.0f);
        })));
}

void Makeup_Dressup_View::Gift_Open() {
    PopupOpen = true;
    eng::audio().playEffect("Gift_Open_sfx.mp3");
    Gift_Shade->runAction(eng::act::fadeIn(0.2f));

    const float s = Item_Scale;
    auto wobble = eng::act::repeat(eng::act::seq(eng::act::scaleTo(0.12f, s - 0.1f, s + 0.1f),
                                                 eng::act::scaleTo(0.12f, s + 0.1f, s - 0.1f)),
                                   5);
    auto open =
        eng::act::call([this] { Frame_Animation_WO_SOUND(Gift_Box, 0.f, 2, 5, "MDV_Gift_", 1, 0.1f); });
    auto reveal = eng::act::call([this] {
        Gift_Coin_Particle->resetSystem();
        eng::audio().playEffect("Gift_Coin_Collect.mp3");
        eng::audio().playEffect("RAYS_Show.mp3");
        Gift_Ray->setVisible(true);
        Gift_Ray->runAction(eng::act::repeatForever(eng::act::rotateBy(2.f, 360.f)));
        Gift_Amount_Label->runAction(eng::act::seq(eng::act::wait(0.2f), eng::act::show()));
        Get_Coin_Button->setVisible(true);
    });
    Gift_Box->runAction(eng::act::seq(eng::act::show(), eng::act::moveBy(0.5f, {0, -500}), wobble,
                                      eng::act::scaleTo(0.12f, s), open, eng::act::wait(0.3f), reveal));
}

void Makeup_Dressup_View::Get_Coin_Method_Call(eng::Button* sender, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended) return;
    if (!Get_Coin_Button->isVisible() || Get_Coin_Button->isRunningAction() ||
        Unlock_Coin_Follower->isRunningAction())
        return;
    (void)sender;
    auto fly = eng::act::call([this] {
        Unlock_Coin_Follower->setLocalZOrder(10);
        Unlock_Coin_Follower->setPosition(Get_Coin_Button->getPosition());
        Unlock_Coin_Follower->resetSystem();
        eng::audio().playEffect("level_star_01.mp3");
        Unlock_Coin_Follower->runAction(eng::act::seq(
            eng::act::moveTo(1.0f, {468, Coin_Target_Y}), eng::act::call([this] {
                Coin_CNT = addToCount(Coin_CNT, Gift_Coins);
                saveCoins();
                Get_Coin_Button->runAction(eng::act::seq(eng::act::scaleTo(0.12f, 0.2f), eng::act::hide()));
                Gift_Ray->stopAllActions();
                for (eng::Node* n : {static_cast<eng::Node*>(Gift_Shade), static_cast<eng::Node*>(Gift_Box),
                                     static_cast<eng::Node*>(Gift_Ray)})
                    n->runAction(eng::act::fadeOut(0.1f));
                Gift_Amount_Label->runAction(eng::act::seq(eng::act::fadeOut(0.1f), eng::act::hide()));
                PopupOpen = false;
            })));
    });
    Get_Coin_Button->runAction(
        eng::act::seq(eng::act::scaleTo(0.1f, 0.5f), eng::act::scaleTo(0.1f, 0.6f), fly));
    Home_Button->runAction(eng::act::seq(eng::act::wait(2.f), eng::act::show()));
}
