// The competition: the opponent's figure (dressed at random when the scene is built), the judged
// show after submitting, and the scene's every-frame routine.
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"
#include "play/ModelGeometry.h"
#include "play/PlayKit.h"

namespace {

// Stages the contest between the player's model and a random opponent. Create_Competition builds
// the opponent fully transparent; Enter_Compitition_Character settles the outcome first, then
// schedules the score ticks and the final Winner_Ch_Move, so the staging follows a result already
// fixed. One emitter, Counter_Particle, carries every score spark, which is why ticks must not
// overlap. The tag of Submit_Button switches the audience chat: competitionFrame runs it at 1 and
// Winner_Ch_Move ends it with 2. The catalog tables must be filled before the opponent is built,
// and the model's overlays must exist before it enters.
constexpr float kBodyScale = static_cast<float>(model::kBodyScale);
constexpr float kPartScale = static_cast<float>(model::kPartScale);

// The saved competition counter decides: a multiple of 3 loses, else a multiple of 5 is a coin
// flip (a draw of 2 wins), else the player wins.
bool counterSaysWin(int n) {
    // The order of the tests matters: 15 is a multiple of both and loses, 10 is a coin flip, 7
    // wins. A count of 0 would also lose.
    if (n % 3 == 0) return false;
    if (n % 5 == 0) return eng::random().uniformInt(1, 2) == 2;
    return true;
}

}  // namespace

void Makeup_Dressup_View::Create_Competition() {
    auto layer = eng::Layer::create();
    layer->setScale(0.18f);
    layer->setPosition(177, 330);
    // Passes the layer's opacity on to its sprites, so one fade brings in the whole figure.
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);
    Opponent_Layer = addChild(std::move(layer));

    Opponent_Hair_Back = addSprite(Opponent_Layer, "", model::kHairBackPlace.vec(), kPartScale, -4);
    // The body pictures get z -3, -2, -1 and 0, over the back hair at -4; the fourth is lifted to
    // 2 afterwards.
    for (int i = 1; i <= 4; ++i)
        Opponent_Body[i] =
            addSprite(Opponent_Layer, Body_File[i], model::kBodyPlace[i].vec(), kBodyScale, i - 4);
    Opponent_Body[4]->setLocalZOrder(2);

    auto& random = eng::random();
    int purse = 1;
    for (int p = kParts; p >= 1; --p) {
        Opponent_Part[p] = addSprite(Opponent_Layer, "", play::kParked, kPartScale);
        const char* prefix = Part_Prefix[p].c_str();
        // The draw starts at 2, so the opponent never wears item 1 of the top, bottom or dress.
        if (p == 1 || p == 2) {
            Opponent_Part[p]->setTexture(
                stringFormat("%s%d_%d.png", prefix, Level_Categories, random.uniformInt(2, 10)));
        } else if (p == 9) {
            const int n = random.uniformInt(1, 10);
            Opponent_Part[p]->setTexture(stringFormat("%s%d.png", prefix, n));
            Opponent_Hair_Back->setTexture(stringFormat("MV_Hair_Back_%d.png", n));
        } else if (p == 14) {
            // The number is kept because each purse has its own place, looked up in Purse_Position
            // further down.
            purse = random.uniformInt(1, 10);
            Opponent_Part[p]->setTexture(stringFormat("%s%d.png", prefix, purse));
        } else {
            Opponent_Part[p]->setTexture(stringFormat("%s%d.png", prefix, random.uniformInt(1, 10)));
        }
    }

    Opponent_Part[1]->setScale(kBodyScale);
    Opponent_Part[2]->setScale(kBodyScale);
    if (isDressLevel()) {
        Opponent_Part[1]->setPosition(play::kParked);
        Opponent_Part[2]->setPosition(model::kDressPlace.vec());
    } else {
        Opponent_Part[1]->setPosition(model::kPartPlace[1].at.vec());
        Opponent_Part[2]->setPosition(model::kPartPlace[2].at.vec());
    }
    for (int p = 3; p <= kParts; ++p) {
        // The purse stays in the hand that holds the one drawn.
        Opponent_Part[p]->setPosition(p == 14 ? Purse_Position[purse] : model::kPartPlace[p].at.vec());
        Opponent_Part[p]->setLocalZOrder(model::kPartPlace[p].z);
    }
}

void Makeup_Dressup_View::Enter_Compitition_Character() {
    auto& store = eng::store();
    // The raised counter is saved before the outcome is worked out, so leaving in the middle of
    // the show does not bring the same count back.
    const int n = addToCount(store.getInt(key::Winner_Generate), 1);
    Winner_Random = n;
    store.setInt(key::Winner_Generate, n);
    store.flush();
    Player_Wins = counterSaysWin(n);

    // A winning look faces an opponent who wears only what the model wears.
    for (int p = 1; p <= kParts; ++p)
        Opponent_Part[p]->setVisible(!Player_Wins || Part_Overlay[p]->getTag() == 1);

    Opponent_Avatar->setVisible(true);
    eng::audio().playEffect("Character_Come.mp3");
    Star_Particle->setPosition(490, 275);
    Star_Particle->resetSystem();
    Shade->setPosition(491, 230);
    // Enter_Effect left the shade at Item_Scale with opacity 0, so the scale has to be reset for
    // it to grow again.
    Shade->setScale(0.f);
    Shade->runAction(
        eng::act::seq(eng::act::together(eng::act::fadeTo(0.25f, 255), eng::act::scaleTo(0.25f, Item_Scale)),
                      eng::act::wait(0.5f), eng::act::fadeTo(0.5f, 0)));
    Opponent_Layer->runAction(eng::act::seq(eng::act::wait(0.2f), eng::act::fadeTo(0.5f, 255)));

    schedule([this](float) { Main_Ch_Counter(); }, "Main_Ch_Counter", 1.0f, 5, 2.0f);
    // When the player wins, both sides get the same repeat count, and 9 to 11 points a tick
    // against 8 keep the player ahead. When the player loses, the opponent has two more repeats
    // and the verdict waits 3 seconds longer to leave them time.
    schedule([this](float) { Avtar_Ch_Counter(); }, "Avtar_Ch_Counter", 1.0f, Player_Wins ? 5 : 7, 10.0f);
    scheduleOnce([this](float) { Winner_Ch_Move(); }, "Winner_Ch_Move", Player_Wins ? 18.f : 21.f);
}

void Makeup_Dressup_View::sendScoreSpark(eng::Vec2 from, eng::Label* label, std::function<void()> score) {
    // Ticks come a second apart and the flight takes 0.8 seconds, so a spark lands before the
    // emitter is taken for the next one. The score changes only on landing. The sequence ends with
    // hide, so the next one has to begin with show.
    Counter_Particle->stopSystem();
    Counter_Particle->setPosition(from);
    Counter_Particle->resetSystem();
    eng::audio().playEffect("OkTap.mp3");
    Counter_Particle->runAction(eng::act::seq(eng::act::show(), eng::act::moveTo(0.8f, label->getPosition()),
                                              eng::act::call(std::move(score)), eng::act::hide()));
}

void Makeup_Dressup_View::Main_Ch_Counter() {
    const int k = ++Player_Ticks;
    sendScoreSpark(Player_Score_From[k], Player_Score_Label, [this] {
        Player_Score += eng::random().uniformInt(9, 11);
        Player_Score_Label->setVisible(true);
        Player_Score_Label->setString(stringFormat("%d", Player_Score));
    });
}

void Makeup_Dressup_View::Avtar_Ch_Counter() {
    const int k = ++Opponent_Ticks;
    sendScoreSpark(Opponent_Score_From[k], Opponent_Score_Label, [this] {
        eng::audio().playEffect("OkTap.mp3");
        Opponent_Score += 8;
        Opponent_Score_Label->setVisible(true);
        Opponent_Score_Label->setString(stringFormat("%d", Opponent_Score));
    });
}

void Makeup_Dressup_View::pushAdBreak() {
    // The guided first game has no ad break.
    if (eng::store().getBool(key::First_Time_Hint)) eng::director().pushScene(scenes::loadingScreenAd());
}

void Makeup_Dressup_View::Winner_Ch_Move() {
    using namespace eng::act;
    auto& store = eng::store();
    Player_Score_Label->setVisible(false);
    Opponent_Score_Label->setVisible(false);
    eng::audio().playEffect("Avtra_VS_SFX.mp3");
    for (int i = 1; i <= kChatBubbles; ++i) {
        // A five-second fade started by competitionFrame may still be running and would compete
        // with this short one.
        Chat_Bubble[i]->stopAllActions();
        Chat_Bubble[i]->runAction(seq(fadeOut(0.2f), hide()));
    }
    Emoji_Particle->stopSystem();
    Submit_Button->setTag(2);  // the chat stops

    if (Player_Wins) {
        Result_Shade->runAction(seq(wait(0.5f), fadeIn(0.2f)));
        Icon_Show_true = true;

        store.setFloat(key::Line_Progress_PER, store.getFloat(key::Line_Progress_PER) + 4.0f);
        store.flush();

        // The bar starts where the saved progress stands (after a restart or a level unlock too).
        Per_Fill = store.getFloat(key::Trophy_Progress);
        Trophy_Bar->setPercentage(Per_Fill);
        // Shown_Trophy keeps the old total for the label to count up from: with 24 stored, 24
        // stays shown while 36 is collected. The new total is saved at once, so the win is kept
        // even if the player leaves before the bar appears.
        Shown_Trophy = Collected_Trophy;
        Collected_Trophy = addToCount(Collected_Trophy, 12);
        store.setInt(key::TROPHY_STORE, Collected_Trophy);
        store.flush();

        auto celebrate = call([this] {
            Winner_Particle_Left->resetSystem();
            Winner_Particle_Right->resetSystem();
            eng::audio().playEffect("win_won.mp3");
            Result_Particle->resetSystem();
            Complete_Particle->resetSystem();
        });
        auto trophyBar = call([this] {
            // The win that reaches exactly 288 still fills the bar; from 300 on, neither the bar
            // nor its saved progress changes.
            if (Collected_Trophy > 288) return;  // every level is open: no bar to fill
            Progress_Back->setVisible(true);
            Scale_In_out(Progress_Back, 0.f, 1);
            auto& s = eng::store();
            // Three wins add 99 percent, in step with the 36 trophies between two locks.
            Per_Fill = s.getFloat(key::Trophy_Progress) + 33.f;
            s.setFloat(key::Trophy_Progress, Per_Fill);
            s.flush();
            Trophy_Bar->runAction(progressTo(1.3f, Per_Fill));
            // The repeat count belongs with the 12 trophies added above, as each run raises the
            // shown total by one; change them together.
            schedule([this](float) { Progress_Text_Update(); }, "Progress_Text_Update", 0.1f, 11);
        });
        Result_Banner->setTexture("MDV_You_Win.png");
        // The banner lands after 2.5 seconds, when the particles start, and the trophy bar follows
        // a second later.
        Result_Banner->runAction(
            seq(wait(1.5f), easeBackOut(moveBy(1.0f, {0, -500})), celebrate, wait(1.0f), trophyBar));

        Player_Avatar->runAction(moveTo(0.5f, {318, 1073}));
        Opponent_Avatar->runAction(moveTo(0.5f, {565, 1073}));
        // Lifts the winner over the opponent, whose layer stays at 0, but keeps it under the
        // result nodes at 2.
        Character_Layer->setLocalZOrder(1);
        Character_Layer->runAction(together(moveTo(0.5f, {0, 350}), scaleTo(0.5f, 0.2f)));
        Opponent_Layer->runAction(together(moveTo(0.5f, {245, 380}), scaleTo(0.5f, 0.18f)));

        // The ad break comes at 3 seconds and the popup at 5, growing past its final size to 0.7
        // before it settles at 0.6.
        Double_Popup->runAction(seq(wait(3.f), call([this] { pushAdBreak(); }), wait(2.f), call([] {
                                        if (MDV_STN) MDV_STN->Icon_Show();
                                        eng::audio().playEffect("Reward_Popup_Open.mp3");
                                    }),
                                    show(), scaleTo(0.1f, 0.7f), scaleTo(0.1f, 0.6f)));
        // The coin counter comes back from where the preview sent it.
        Coin_Panel->runAction(seq(wait(5.f), show(), moveBy(0.5f, {0, -500})));
    } else {
        Result_Shade->runAction(seq(wait(4.9f), fadeIn(0.2f)));
        Result_Banner->setTexture("MDV_You_Lose.png");
        Result_Banner->runAction(seq(wait(5.f), easeBackOut(moveBy(1.0f, {0, -500})), call([this] {
                                         eng::audio().playEffect("win_won.mp3");
                                         Result_Particle->resetSystem();
                                         Complete_Particle->resetSystem();
                                     })));
        Opponent_Avatar->runAction(moveTo(0.5f, {318, 1073}));
        Player_Avatar->runAction(moveTo(0.5f, {75, 1073}));
        // The win's layout mirrored: the opponent takes the centre at the larger scale and the
        // model moves aside at 0.18.
        Opponent_Layer->runAction(together(moveTo(0.5f, {0, 350}), scaleTo(0.5f, 0.21f)));
        Character_Layer->runAction(together(moveTo(0.5f, {-245, 380}), scaleTo(0.5f, 0.18f)));
        Home_Button->runAction(seq(wait(3.f), call([this] { pushAdBreak(); }), wait(1.f), show()));
    }
    eng::audio().playEffect("Cheer_SFX.mp3");
}

void Makeup_Dressup_View::competitionFrame() {
    if (Submit_Button->getTag() != 1) return;
    // The audience chat rises one unit a frame from the bottom edge, fading as it goes, and each
    // bubble past 200 is sent back down below the one before it.
    for (int i = 1; i <= kChatBubbles; ++i) {
        eng::Sprite* bubble = Chat_Bubble[i];
        const eng::Sprite* previous = Chat_Bubble[i == 1 ? kChatBubbles : i - 1];
        // Bubble 1 is the first to pass 200 and goes 75 below the last bubble; bubble 2 then goes
        // 75 below bubble 1, so the queue keeps its order.
        if (bubble->getPositionY() >= 200.f) bubble->setPositionY(previous->getPositionY() - 75.f);
        bubble->setPositionY(bubble->getPositionY() + 1.f);
        // While a bubble is still below the edge its fade restarts on each frame, so the five
        // seconds really begin as it enters the screen.
        if (bubble->getPositionY() <= -Max_Gap_HEIGHT) {
            bubble->stopAllActions();
            bubble->setOpacity(255);
            bubble->runAction(eng::act::fadeOut(5.f));
        }
    }
    // The empty four-second wait serves as a timer: the next emoji needs both a spent emitter and
    // a finished wait.
    if (!Emoji_Particle->isActive() && !Emoji_Particle->isRunningAction()) {
        // Cycles through 1, 2, 3, 4 and back to 1, beginning from the 0 set by startScene.
        Emoji_Index = Emoji_Index % 4 + 1;
        Emoji_Particle->setTexture(stringFormat("MDV_Emoji_%d.png", Emoji_Index));
        Emoji_Particle->resetSystem();
        Emoji_Particle->runAction(eng::act::wait(4.f));
    }
}

void Makeup_Dressup_View::update(float) {
    // Read on every frame, so the chat can run as soon as the guided game has stored its flag.
    if (eng::store().getBool(key::First_Time_Hint)) {
        Disable_Scroll_Method();
        competitionFrame();
    }
    applyDisplayFit(this, BridgeClass::scaleMyView(), MDV_STN, Coin_Layer);
    // Coins fly in the scene's space, where the counter sits lifted by the fit's offset: aiming at
    // the panel's own y plus a fixed 60 lands them short of it on every tall screen.
    Coin_Target_Y = Coin_Panel->getPositionY() + Device_Height;
}
