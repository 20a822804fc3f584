// The win payment and the gift: the amounts of the guided and later games, single or doubled by a
// rewarded ad; a result pays once however often OK is tapped or an ad answers; the gift's coins.
#include <climits>

#include "bridge/Pelorin.h"
#include "harness/game/ResultTest.h"

namespace {

struct PaymentCase {
    const char* name;
    bool hintsDone;
    bool doubled;
    int paid;
};

const PaymentCase kPayments[] = {
    {"guided game, single", false, false, 1500},
    {"guided game, doubled by the ad", false, true, 3000},
    {"later game, single", true, false, 500},
    {"later game, doubled by the ad", true, true, 1000},
};

}  // namespace

TEST_F(ResultTest, AWinPaysByGameAndDoubling) {
    for (const auto& c : kPayments) {
        SCOPED_TRACE(c.name);
        Submit(1, c.hintsDone, 0);  // the first competition is a win
        ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
        EXPECT_EQ(view->Reward_Amount_Label->getString(), c.hintsDone ? "x 500" : "x 1500");
        if (c.doubled) {
            TapCheckBox();
            EXPECT_TRUE(view->Double_Check->isVisible());
        }
        TapOk();
        // The ad answers after its delay; the trail lands a second after the payment starts.
        ASSERT_TRUE(RunUntil([&] { return Coin_CNT != coinsBefore; }, 10.0));
        EXPECT_EQ(Coin_CNT - coinsBefore, c.paid);
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), Coin_CNT);
        EXPECT_EQ(view->Coin_Label->getString(), std::to_string(Coin_CNT));
        EXPECT_FALSE(view->Double_Popup->isVisible());
        EXPECT_EQ(JavaCount("RewardVideoAD"), c.doubled ? 1u : 0u);
        EXPECT_NE(Pelorin::rewardListener(), view);
    }
}

TEST_F(ResultTest, TheGiftAddsItsCoinsAndLeadsToTheHomeButton) {
    Submit(1, true, 0);
    ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
    TapOk();
    ASSERT_TRUE(RunUntil(
        [&] { return view->Get_Coin_Button->isVisible() && !view->Get_Coin_Button->isRunningAction(); }));
    EXPECT_TRUE(PopupOpen);  // the gift is modal
    EXPECT_TRUE(view->Gift_Ray->isRunningAction());
    const int beforeGift = Coin_CNT;
    EXPECT_EQ(beforeGift - coinsBefore, 500);
    EXPECT_FALSE(view->Home_Button->isVisible());
    TapNode(view->Get_Coin_Button);
    // A second tap while the coins fly collects nothing more.
    Advance(0.5);
    TapNode(view->Get_Coin_Button);
    ASSERT_TRUE(RunUntil([&] { return Coin_CNT != beforeGift; }, 3.0));
    Advance(2.0);
    EXPECT_EQ(Coin_CNT - beforeGift, 100);
    EXPECT_EQ(h.store().getInt(key::COIN_STORE), Coin_CNT);
    EXPECT_FALSE(PopupOpen);
    EXPECT_TRUE(view->Home_Button->isVisible());
    EXPECT_FALSE(view->Get_Coin_Button->isVisible());
}

TEST_F(ResultTest, OkTappedAgainPaysOnce) {
    struct Case {
        const char* name;
        bool doubled;
        int paid;
    };
    const Case cases[] = {{"single", false, 500}, {"doubled", true, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Submit(1, true, 0);
        ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
        if (c.doubled) TapCheckBox();
        TapOk();
        // Past the button's pulse, while the coins fly or the ad is awaited, OK is tapped again.
        Advance(0.4);
        TapOk();
        Advance(0.4);
        TapOk();
        Advance(8.0);
        EXPECT_EQ(Coin_CNT - coinsBefore, c.paid);
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), Coin_CNT);
    }
}

TEST_F(ResultTest, ClearingTheBoxAndTappingOkCallsOffTheAwaitedAd) {
    Submit(1, true, 0);
    ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
    TapCheckBox();
    TapOk();
    Advance(0.5);  // the ad is up and will answer in 3 s
    ASSERT_EQ(JavaCount("RewardVideoAD"), 1u);
    EXPECT_EQ(Pelorin::rewardListener(), view);
    TapCheckBox();
    EXPECT_FALSE(view->Double_Check->isVisible());
    TapOk();
    // Called off at once, before the ad answers: nothing listens for it any more.
    Advance(0.5);
    EXPECT_NE(Pelorin::rewardListener(), view);
    // The late answer comes and goes: only the single amount is paid.
    Advance(6.0);
    EXPECT_EQ(Coin_CNT - coinsBefore, 500);
    EXPECT_EQ(h.store().getInt(key::COIN_STORE), Coin_CNT);
    EXPECT_NE(Pelorin::rewardListener(), view);
}

TEST_F(ResultTest, AnAdThatNeverPaysLeavesOkAnsweringForTheSingleAmount) {
    Submit(1, true, 0);
    hostJava().setRewarded(HostJavaOptions::Rewarded::Never, 3.f);
    ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
    TapCheckBox();
    TapOk();
    Advance(10.0);
    EXPECT_EQ(Coin_CNT, coinsBefore);
    EXPECT_TRUE(view->Double_Popup->isVisible());
    // OK with the box still set asks again; cleared, it pays.
    TapOk();
    Advance(0.5);
    EXPECT_EQ(JavaCount("RewardVideoAD"), 2u);
    TapCheckBox();
    TapOk();
    Advance(2.0);
    EXPECT_EQ(Coin_CNT - coinsBefore, 500);
}

TEST_F(ResultTest, CountsAtTheTopOfTheirRangeStayThereInsteadOfTurningNegative) {
    // A saved count can reach the top of a 32-bit int (a long-lived install, or `store set`);
    // a win, its payment and the gift then stop there.
    struct Case {
        const char* name;
        int trophies, coins, counter;
        int trophiesAfter, paidAfter, giftAfter, counterAfter;
    };
    const Case cases[] = {
        {"every count at the top", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {"counts just below the top", INT_MAX - 5, INT_MAX - 300, INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX,
         INT_MAX},
        {"counts far from the top", 36, 1000, 0, 48, 1500, 1600, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // INT_MAX and INT_MAX - 1 are neither multiples of 3 nor of 5, and 1 is not: every case wins.
        Submit(1, true, c.counter, [&](eng::KeyValueStore& s) {
            s.setInt(key::TROPHY_STORE, c.trophies);
            s.setInt(key::COIN_STORE, c.coins);
        });
        ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
        EXPECT_TRUE(view->Player_Wins);
        EXPECT_EQ(h.store().getInt(key::Winner_Generate), c.counterAfter);
        EXPECT_EQ(h.store().getInt(key::TROPHY_STORE), c.trophiesAfter);
        EXPECT_EQ(Collected_Trophy, c.trophiesAfter);

        TapOk();
        ASSERT_TRUE(RunUntil(
            [&] { return view->Get_Coin_Button->isVisible() && !view->Get_Coin_Button->isRunningAction(); }));
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), c.paidAfter);
        TapNode(view->Get_Coin_Button);
        Advance(2.0);
        EXPECT_EQ(Coin_CNT, c.giftAfter);
        EXPECT_EQ(h.store().getInt(key::COIN_STORE), c.giftAfter);
        EXPECT_EQ(view->Coin_Label->getString(), std::to_string(c.giftAfter));
    }
}
