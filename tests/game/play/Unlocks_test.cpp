// Unlocking items: buying for coins, the not-enough popup, rewarded ads that pay, fail or never
// answer, the listener's registration, and keys shared between makeup and dress-up.
#include "bridge/Pelorin.h"
#include "harness/game/PlayTest.h"
#include "scenes/LevelScreen.h"

namespace {

using Rewarded = HostJavaOptions::Rewarded;

}  // namespace

class UnlockTest : public PlayTest {
protected:
    // Opens a finished-guide game with `coins` and taps locked top item 3.
    void Ask(int coins) {
        Open(1, true, [coins](eng::KeyValueStore& s) {
            s.setInt(key::COIN_STORE, coins);
            s.setInt("Top_unlock_1_1_3", 0);
        });
        ASSERT_TRUE(view->Dress_Lock[3]->isVisible());
        TapDressItem(3);
        ASSERT_TRUE(view->Coin_Popup->isVisible());
        ASSERT_FLOAT_EQ(view->Coin_Popup->getScale(), Item_Scale);
        EXPECT_EQ(view->Pending_Item, 3);
    }
    int TopKey(int item) { return h.store().getInt(stringFormat("Top_unlock_1_1_%d", item)); }
};

TEST_F(UnlockTest, ExactlyThePriceBuysTheItemAndLeavesNothing) {
    struct Case {
        int coins;
        int left;
    };
    for (const Case c : {Case{2500, 0}, Case{5000, 2500}}) {
        SCOPED_TRACE(c.coins);
        Ask(c.coins);
        TapNode(view->Coin_Buy_Button);
        EXPECT_TRUE(view->Unlock_Coin_Follower->isRunningAction());
        // A second tap while the coins fly does nothing.
        TapNode(view->Coin_Buy_Button);
        h.advance(1.0);
        EXPECT_EQ(Coin_CNT, c.left);
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), c.left);
        EXPECT_EQ(view->Coin_Label->getString(), stringFormat("%d", c.left));
        EXPECT_EQ(TopKey(3), 1);
        EXPECT_FALSE(view->Dress_Lock[3]->isVisible());
        EXPECT_FALSE(view->Coin_Popup->isVisible());
        EXPECT_EQ(view->Dress_Selected[1], 3);
        h.advance(0.5);
        EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_3.png");
        h.reopenStore();
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), c.left);
    }
}

TEST_F(UnlockTest, TooFewCoinsOpensTheNotEnoughPopupAndChangesNothing) {
    Ask(2499);
    TapNode(view->Coin_Buy_Button);
    EXPECT_TRUE(PopupOpen);
    h.frames(1);  // the popup's chain shows it on its first frame
    EXPECT_TRUE(view->Not_Enough_Popup->isVisible());
    EXPECT_EQ(EffectCount("Tool_Exit.mp3"), 1u);
    h.advance(0.3);
    EXPECT_FLOAT_EQ(view->Not_Enough_Popup->getScale(), Item_Scale);
    EXPECT_EQ(view->Popup_Shade->getOpacity(), 255);
    EXPECT_EQ(Coin_CNT, 2499);
    EXPECT_EQ(h.store().getInt(key::COIN_STORE), 2499);
    EXPECT_EQ(TopKey(3), 0);
    EXPECT_TRUE(view->Coin_Popup->isVisible());  // still open underneath
    // While the popup is up the coin popup's buttons do nothing.
    TapNode(view->Watch_AD_Button);
    EXPECT_EQ(JavaCount("RewardVideoAD"), 0u);

    TapNode(view->Not_Enough_OK_Button);
    h.advance(0.25);
    EXPECT_FALSE(PopupOpen);
    EXPECT_FALSE(view->Not_Enough_Popup->isVisible());
    h.advance(0.2);
    EXPECT_EQ(view->Popup_Shade->getOpacity(), 0);
    EXPECT_EQ(view->Dress_Selected[1], 0);
}

TEST_F(UnlockTest, ARewardedAdUnlocksTheItemOnlyWhenItPays) {
    struct Case {
        const char* name;
        Rewarded mode;
        bool unlocks;
    };
    const Case cases[] = {{"pays after 3 s", Rewarded::Pay, true},
                          {"fails", Rewarded::Fail, false},
                          {"never answers", Rewarded::Never, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostJava().setRewarded(c.mode, 3.f);
        Ask(0);
        TapNode(view->Watch_AD_Button);
        EXPECT_EQ(JavaCount("RewardVideoAD"), 1u);
        EXPECT_EQ(Pelorin::rewardListener(), view);
        // Chosen at once, still locked.
        EXPECT_EQ(view->Dress_Selected[1], 3);
        h.advance(2.9);
        EXPECT_EQ(TopKey(3), 0);
        h.advance(0.3);
        EXPECT_EQ(TopKey(3), c.unlocks ? 1 : 0);
        EXPECT_EQ(view->Dress_Lock[3]->isVisible(), !c.unlocks);
        EXPECT_EQ(view->Coin_Popup->isVisible(), !c.unlocks);
        // Paid: the wait is over; otherwise it goes on until the popup is closed.
        EXPECT_EQ(Pelorin::rewardListener() == view, !c.unlocks);
        h.advance(0.5);
        EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), c.unlocks ? "MV_Top_1_3.png" : "MV_Top_1_0.png");
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), 0);
    }
}

TEST_F(UnlockTest, ARewardUnlocksWhatWasAskedForEvenAfterTheChoiceMovedOn) {
    hostJava().setRewarded(Rewarded::Pay, 3.f);
    Ask(0);
    TapNode(view->Watch_AD_Button);
    // The popup goes away without ending the wait (as a phase switch there and back does), and
    // the player looks at shoes meanwhile and picks one.
    view->Coin_Popup->setScale(0.f);
    view->Coin_Popup->setVisible(false);
    h.frames(1);
    TapDressCategory(3);
    h.advance(1.2);
    TapDressItem(2);
    h.advance(2.0);
    EXPECT_EQ(TopKey(3), 1);
    h.advance(0.5);
    // The top is owned, but the model keeps the shoes the player chose since.
    EXPECT_EQ(view->Dress_Category, 3);
    EXPECT_EQ(view->Part_Sprite[12]->getTextureFile(), "MV_Shoes_2.png");
    EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_0.png");
    EXPECT_EQ(h.store().getInt("Other_Item_unlock_3_3"), 0);
}

TEST_F(UnlockTest, ARewardUnlocksItsItemAfterAPhaseSwitch) {
    hostJava().setRewarded(Rewarded::Pay, 3.f);
    Ask(0);
    TapNode(view->Watch_AD_Button);
    h.frames(30);  // the watch button's pulse is over
    TapNode(view->Phase_Button);
    ASSERT_TRUE(view->Makeup_Phase);
    EXPECT_FALSE(view->Coin_Popup->isVisible());
    h.advance(3.2);
    // The top asked for is owned; nothing of the makeup phase is.
    EXPECT_EQ(TopKey(3), 1);
    EXPECT_EQ(h.store().getInt("Other_Item_unlock_1_3"), 0);
    EXPECT_FALSE(view->Dress_Lock[3]->isVisible());
    EXPECT_EQ(Pelorin::rewardListener(), nullptr);
    // Back in dress-up the top strip shows it owned.
    h.advance(1.0);
    TapNode(view->Phase_Button);
    h.advance(2.0);
    ASSERT_FALSE(view->Makeup_Phase);
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
    EXPECT_FALSE(view->Dress_Lock[3]->isVisible());
    EXPECT_TRUE(view->Dress_Lock[5]->isVisible());
}

TEST_F(UnlockTest, ClosingThePopupEndsTheWaitSoALateRewardUnlocksNothing) {
    hostJava().setRewarded(Rewarded::Pay, 3.f);
    Ask(0);
    TapNode(view->Watch_AD_Button);
    h.advance(1.0);
    TapNode(view->Coin_Close_Button);
    EXPECT_FALSE(view->Coin_Popup->isVisible());
    EXPECT_EQ(Pelorin::rewardListener(), nullptr);
    h.advance(3.0);
    EXPECT_EQ(TopKey(3), 0);
    EXPECT_FALSE(AD_Unlock);
    // The unpaid item is no longer the choice; it keeps its lock.
    EXPECT_EQ(view->Dress_Selected[1], 0);
    EXPECT_TRUE(view->Dress_Lock[3]->isVisible());
    TapDressItem(4);
    h.advance(0.5);
    EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_4.png");
}

TEST_F(UnlockTest, AnAdThatEndsUnpaidGivesBackThePreviousChoice) {
    // Top 2 is worn and top 3 is asked for with an ad. Whenever the ad ends unpaid, or the popup
    // goes away while it is still awaited, top 2 is the choice again: the strip highlights what
    // the model wears.
    enum class End { Close, WatchAgainThenClose, PhaseSwitchThereAndBack };
    struct Case {
        const char* name;
        Rewarded mode;
        End end;
        bool paysLate;  // the ad pays after the popup has gone away
    };
    const Case cases[] = {
        {"closed while the ad is awaited", Rewarded::Never, End::Close, false},
        {"failed, then closed", Rewarded::Fail, End::Close, false},
        {"failed twice, then closed", Rewarded::Fail, End::WatchAgainThenClose, false},
        {"never answers, phase switched there and back", Rewarded::Never, End::PhaseSwitchThereAndBack,
         false},
        {"pays once the phase has been switched", Rewarded::Pay, End::PhaseSwitchThereAndBack, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostJava().setRewarded(c.mode, c.paysLate ? 1.5f : 0.5f);
        Open(1, true, [](eng::KeyValueStore& s) { s.setInt("Top_unlock_1_1_3", 0); });
        TapDressItem(2);
        h.advance(0.8);
        ASSERT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_2.png");
        TapDressItem(3);
        ASSERT_TRUE(view->Coin_Popup->isVisible());
        TapNode(view->Watch_AD_Button);
        EXPECT_EQ(view->Dress_Selected[1], 3) << "chosen while its ad is awaited";
        h.advance(1.0);
        if (c.end == End::WatchAgainThenClose) {
            TapNode(view->Watch_AD_Button);
            EXPECT_EQ(JavaCount("RewardVideoAD"), 2u);
            h.advance(1.0);
        }
        if (c.end == End::PhaseSwitchThereAndBack) {
            TapNode(view->Phase_Button);
            h.advance(2.0);
            TapNode(view->Phase_Button);
            h.advance(2.0);
        } else {
            TapNode(view->Coin_Close_Button);
            h.advance(0.5);
        }
        EXPECT_FALSE(view->Coin_Popup->isVisible());
        EXPECT_EQ(view->Dress_Selected[1], 2);
        EXPECT_EQ(TopKey(3), c.paysLate ? 1 : 0);

        // Shoes and back to tops: the strip comes back with its highlight on the worn top.
        TapDressCategory(3);
        h.advance(1.2);
        TapDressCategory(1);
        h.advance(1.2);
        EXPECT_EQ(view->Dress_Slot[2]->getNormalFile(), "MV_Selected_Icon.png");
        EXPECT_EQ(view->Dress_Slot[3]->getNormalFile(), "MV_Bottom_Box.png");
        EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_2.png");
        EXPECT_EQ(view->Dress_Lock[3]->isVisible(), !c.paysLate);
        EXPECT_EQ(Coin_CNT, 0);
    }
}

TEST_F(UnlockTest, ACoinPurchaseAndARewardForTheSameItemPayOnce) {
    // The ad for top 3 is awaited when buy is tapped too; the coins take 1 s to land. Whichever
    // pays first unlocks the top; the other takes nothing.
    struct Case {
        const char* name;
        float adDelay;  // negative: the ad's answer comes between the coins' last two frames
        int coinsLeft;  // what the player has once both have answered
    };
    const Case cases[] = {
        {"the ad pays while the coins fly", 0.5f, 2500},
        {"the ad's answer is polled in the frame the coins land", -1.f, 2500},
        {"the coins land before the ad pays", 2.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool atLanding = c.adDelay < 0.f;
        hostJava().setRewarded(atLanding ? Rewarded::Never : Rewarded::Pay, atLanding ? 0.f : c.adDelay);
        Ask(2500);
        TapNode(view->Watch_AD_Button);
        TapNode(view->Coin_Buy_Button);
        ASSERT_TRUE(view->Unlock_Coin_Follower->isRunningAction());
        if (atLanding) {
            // The coins fly from x 472 to x 208: past x 214 they land in the next frame, before
            // that frame's poll of the ad's answer.
            for (int i = 0; i < 120 && view->Unlock_Coin_Follower->getPositionX() > 214.f; ++i) h.frames(1);
            ASSERT_TRUE(view->Unlock_Coin_Follower->isRunningAction());
            Pelorin::nativeUserEarnedReward();
        }
        h.advance(3.0);
        EXPECT_EQ(Coin_CNT, c.coinsLeft);
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), c.coinsLeft);
        EXPECT_EQ(view->Coin_Label->getString(), std::to_string(c.coinsLeft));
        EXPECT_EQ(TopKey(3), 1);
        EXPECT_FALSE(view->Dress_Lock[3]->isVisible());
        EXPECT_FALSE(view->Coin_Popup->isVisible());
        EXPECT_EQ(view->Dress_Selected[1], 3);
        EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_3.png");
        EXPECT_EQ(Pelorin::rewardListener(), nullptr);
        EXPECT_FALSE(AD_Unlock);
        // Nothing else is unlocked by the second answer.
        EXPECT_TRUE(view->Dress_Lock[5]->isVisible());
    }
}

TEST_F(UnlockTest, LeavingTheSceneWhileWaitingRemovesTheListener) {
    hostJava().setRewarded(Rewarded::Pay, 3.f);
    Ask(0);
    TapNode(view->Watch_AD_Button);
    ASSERT_EQ(Pelorin::rewardListener(), view);
    h.runScene(LevelScreen::createScene());
    EXPECT_EQ(Pelorin::rewardListener(), nullptr);
    h.advance(4.0);
    EXPECT_EQ(TopKey(3), 0);
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
}

namespace {

// An ad service that pays inside the very call that shows the ad, as a fast SDK thread may.
class PaysAtOnceGate : public eng::JavaGate {
protected:
    eng::JavaResult invoke(const eng::JavaMethod& m, std::span<const eng::JavaArg>,
                           eng::JavaReturn) override {
        if (m.name == "RewardVideoAD") Pelorin::nativeUserEarnedReward();
        return eng::JavaResult{true, false, std::nullopt};
    }
};

}  // namespace

TEST_F(UnlockTest, AnAnswerThatComesBackAtOnceIsNotLost) {
    Ask(0);
    PaysAtOnceGate gate;
    eng::setJavaGate(&gate);
    TapNode(view->Watch_AD_Button);
    h.frames(2);
    installHostJava(HostJavaOptions{});
    EXPECT_EQ(TopKey(3), 1);
    EXPECT_FALSE(view->Coin_Popup->isVisible());
}

TEST_F(UnlockTest, MakeupAndDressUpCategoriesThreeToSevenShareTheirKeys) {
    // Buying shoes item 5 in dress-up ...
    Open(1, true, [](eng::KeyValueStore& s) { s.setInt(key::COIN_STORE, 2500); });
    TapDressCategory(3);
    h.advance(1.2);
    ASSERT_TRUE(view->Dress_Lock[5]->isVisible());
    TapDressItem(5);
    TapNode(view->Coin_Buy_Button);
    h.advance(1.5);
    EXPECT_EQ(h.store().getInt("Other_Item_unlock_3_5"), 1);
    // ... shows eyeball item 5 owned in the makeup strip, and nothing else there.
    view->Makeup_Category = 3;
    view->Set_Makeup_ContentSize_Method(100, 1, 10, 10);
    EXPECT_FALSE(view->Makeup_Lock[5]->isVisible());
    EXPECT_TRUE(view->Makeup_Lock[7]->isVisible());
    view->Makeup_Category = 2;
    view->Set_Makeup_ContentSize_Method(260, 0, 10, 11);
    EXPECT_TRUE(view->Makeup_Lock[5]->isVisible());

    // The other way round: a makeup unlock of blush item 3 shows purse item 3 owned.
    h.store().setInt(itemUnlockKey(true, 4, 3, Level_Categories), 1);
    view->Dress_Category = 4;
    view->Set_Dressup_ContentSize_Method(260, 0, 10, 11);
    EXPECT_FALSE(view->Dress_Lock[3]->isVisible());
    EXPECT_TRUE(view->Dress_Lock[5]->isVisible());
}

TEST_F(UnlockTest, ThePopupButtonsKeepTheirNaturalSizeOnThePopup) {
    Ask(0);
    EXPECT_FLOAT_EQ(view->Coin_Buy_Button->getScale(), 1.f / Item_Scale);
    EXPECT_FLOAT_EQ(view->Watch_AD_Button->getScale(), 1.f / Item_Scale);
    EXPECT_FLOAT_EQ(view->Coin_Close_Button->getScale(), 1.f);
    TapNode(view->Watch_AD_Button);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(view->Watch_AD_Button->getScale(), 1.f / Item_Scale);
}
