// Whole games in the play scene through taps alone: styling five categories (one item bought with
// coins, one unlocked by a rewarded ad), preview, submit, the result with its rewards, and home.
#include "harness/game/ResultTest.h"

namespace {

// Level category 1 with 72 trophies: tops, bottoms, shoes, necklace and earrings are open.
constexpr int kLevel = 1;
constexpr int kTrophies = 72;
const int kCategories[] = {1, 2, 3, 6, 7};

}  // namespace

class GamesTest : public ResultTest {
protected:
    // Taps category `d` in the dress-up panel, then its item `item`, and lets both settle.
    void Choose(int d, int item) {
        if (view->Dress_Category != d) {
            // The lower buttons come into the strip's window once it is pushed up.
            const eng::Vec2 at = eng::test::Harness::worldCentre(view->Dress_Category_Button[d]);
            const eng::Vec2 bottom = view->Dress_Side_Strip->convertToWorldSpace({0, 0});
            if (at.y < bottom.y + 50.f) {
                const eng::Vec2 mid = eng::test::Harness::worldCentre(view->Dress_Side_Strip);
                h.dragAndHold(mid, mid + eng::Vec2(0, 400), 0.4);
                Advance(0.5);
            }
            TapNode(view->Dress_Category_Button[d]);
            Advance(1.8);
        }
        ASSERT_EQ(view->Dress_Category, d);
        TapNode(view->Dress_Slot[item]);
        Advance(0.8);
    }
    // The coin popup is up for a locked item: tap `button` and wait for the unlock.
    void Unlock(eng::Node* button, double wait) {
        ASSERT_TRUE(view->Coin_Popup->isVisible());
        TapNode(button);
        Advance(wait);
    }
    void PreviewAndSubmit() {
        ASSERT_EQ(view->Preview_Button->getOpacity(), 255);
        TapNode(view->Preview_Button);
        Advance(1.3);
        coinsBefore = Coin_CNT;
        TapNode(view->Submit_Button);
    }
};

TEST_F(GamesTest, APurchaseARewardedUnlockAndAWinWithItsRewards) {
    Open(kLevel, true, [](eng::KeyValueStore& store) {
        store.setInt(key::TROPHY_STORE, kTrophies);
        store.setInt(key::COIN_STORE, 2600);
        store.setInt(key::Winner_Generate, 0);
    });
    Collected_Trophy = kTrophies;
    ASSERT_FALSE(view->isDressCategoryLocked(7));
    // Item 3 of every category is locked on a fresh install.
    Choose(kCategories[0], 3);
    ASSERT_TRUE(view->Dress_Lock[3]->isVisible());
    Unlock(view->Coin_Buy_Button, 1.6);
    EXPECT_EQ(Coin_CNT, 100);
    EXPECT_EQ(h.store().getInt(key::COIN_STORE), 100);
    EXPECT_EQ(h.store().getInt(itemUnlockKey(false, 1, 3, kLevel)), 1);
    EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_3.png");

    Choose(kCategories[1], 5);
    Unlock(view->Watch_AD_Button, 4.0);  // the simulated ad pays after 3 s
    EXPECT_EQ(h.store().getInt(itemUnlockKey(false, 2, 5, kLevel)), 1);
    EXPECT_EQ(view->Part_Sprite[2]->getTextureFile(), "MV_Bottom_1_5.png");
    EXPECT_EQ(Coin_CNT, 100);

    for (int k = 2; k < 5; ++k) Choose(kCategories[k], 1);
    PreviewAndSubmit();
    ASSERT_TRUE(RunUntil([&] { return DoublePopupUp(); }));
    EXPECT_EQ(h.store().getInt(key::TROPHY_STORE), kTrophies + 12);
    TapOk();
    ASSERT_TRUE(RunUntil(
        [&] { return view->Get_Coin_Button->isVisible() && !view->Get_Coin_Button->isRunningAction(); }));
    TapNode(view->Get_Coin_Button);
    ASSERT_TRUE(
        RunUntil([&] { return view->Home_Button->isVisible() && !view->Home_Button->isRunningAction(); }));
    EXPECT_EQ(Coin_CNT - coinsBefore, 500 + 100);
    TapNode(view->Home_Button);
    Advance(2.5);
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
    h.reopenStore();
    EXPECT_EQ(h.store().getInt(key::COIN_STORE), 100 + 600);
    EXPECT_EQ(h.store().getInt(key::TROPHY_STORE), kTrophies + 12);
    EXPECT_EQ(h.store().getInt(key::Winner_Generate), 1);
}

TEST_F(GamesTest, ALossPaysNothingAndLeadsHome) {
    Open(kLevel, true, [](eng::KeyValueStore& store) {
        store.setInt(key::TROPHY_STORE, kTrophies);
        store.setInt(key::COIN_STORE, 40);
        store.setInt(key::Winner_Generate, 2);
    });
    Collected_Trophy = kTrophies;
    for (int d : kCategories) Choose(d, 1);
    PreviewAndSubmit();
    ASSERT_TRUE(
        RunUntil([&] { return view->Home_Button->isVisible() && !view->Home_Button->isRunningAction(); }));
    EXPECT_FALSE(view->Player_Wins);
    EXPECT_FALSE(view->Double_Popup->isVisible());
    TapNode(view->Home_Button);
    Advance(2.5);
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
    h.reopenStore();
    EXPECT_EQ(h.store().getInt(key::COIN_STORE), 40);
    EXPECT_EQ(h.store().getInt(key::TROPHY_STORE), kTrophies);
    EXPECT_EQ(h.store().getInt(key::Winner_Generate), 3);
}
