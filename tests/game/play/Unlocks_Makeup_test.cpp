// Unlocking makeup items: a locked makeup item bought with coins or a rewarded ad is saved as
// owned and put on at once, a picture swap straight onto the model, a painted item with its
// tray and tool ready to paint.
#include "harness/game/MakeupTest.h"

namespace {

using Rewarded = HostJavaOptions::Rewarded;

}  // namespace

class MakeupUnlockTest : public MakeupTest {
protected:
    // Every makeup item owned but item 5 of `category`; `coins` to spend.
    void OpenWithLocked(int category, int coins) {
        OpenMakeup(
            1, 300, [category](int c, int i) { return !(c == category && i == 5); },
            [coins](eng::KeyValueStore& s) { s.setInt(key::COIN_STORE, coins); });
    }
    int Owned(int category, int item) { return h.store().getInt(itemUnlockKey(true, category, item, 1)); }
};

TEST_F(MakeupUnlockTest, ALockedMakeupItemBoughtWithCoinsIsSavedAndPutOn) {
    const struct {
        int category;
        bool painted;
    } cases[] = {{1, false}, {3, false}, {2, true}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        OpenWithLocked(c.category, 2600);
        SwitchPhase();
        if (c.category != 1) ChooseCategory(c.category);
        ASSERT_TRUE(view->Makeup_Lock[5]->isVisible());
        TapInStrip(view->Makeup_Slot[5]);
        ASSERT_TRUE(view->Coin_Popup->isVisible());
        EXPECT_EQ(view->Pending_Makeup_Item, 5);
        EXPECT_NE(view->Makeup_Selected[c.category], 5) << "not chosen before it is paid";
        TapNode(view->Coin_Buy_Button);
        h.advance(1.8);

        EXPECT_EQ(Coin_CNT, 100);
        EXPECT_EQ(Owned(c.category, 5), 1);
        EXPECT_FALSE(view->Makeup_Lock[5]->isVisible());
        EXPECT_FALSE(view->Coin_Popup->isVisible());
        EXPECT_EQ(view->Makeup_Selected[c.category], 5);
        const int p = view->Makeup_Part_Index[c.category];
        if (!c.painted) {
            EXPECT_EQ(view->Part_Sprite[p]->getTextureFile(), view->makeupPicture(c.category, 5));
            EXPECT_TRUE(view->Makeup_Used[c.category]);
            continue;
        }
        // The tray brings the tool; painting reveals the bought item.
        EXPECT_EQ(view->Tool_Tray->getName(), "IN");
        PickUpTool();
        PaintThrough({Area(1) + eng::Vec2(0, -20), Area(1)});
        EXPECT_TRUE(view->Canvas_Dirty);
        EXPECT_EQ(view->Reveal_Sprite->getTextureFile(), view->makeupPicture(c.category, 5));
        LetGo();
    }
}

TEST_F(MakeupUnlockTest, ARewardedAdUnlocksTheMakeupItemWhenItPays) {
    hostJava().setRewarded(Rewarded::Pay, 2.f);
    OpenWithLocked(2, 0);
    SwitchPhase();
    ChooseCategory(2);
    TapInStrip(view->Makeup_Slot[5]);
    TapNode(view->Watch_AD_Button);
    // Chosen at once, still locked while the ad plays: the tool cannot paint it yet.
    EXPECT_EQ(view->Makeup_Selected[2], 5);
    EXPECT_EQ(Owned(2, 5), 0);
    h.advance(2.5);
    EXPECT_EQ(Owned(2, 5), 1);
    EXPECT_FALSE(view->Makeup_Lock[5]->isVisible());
    EXPECT_EQ(view->Tool_Tray->getName(), "IN");
    EXPECT_EQ(view->Tool_Sprite->getTextureFile(), "MV_Lipstick_Move_5.png");
    EXPECT_EQ(Coin_CNT, 0);
}

TEST_F(MakeupUnlockTest, AMakeupAdThatEndsUnpaidLeavesTheFaceAndTheToolWithThePreviousItem) {
    // Item 5 of `locked` is asked for with an ad that never pays, after `previous` was chosen,
    // and the popup is closed. Then `painted` (item `paintItem`, or the previous item when it is
    // the same category) is painted and committed.
    struct Case {
        const char* name;
        int locked, previous;
        int painted, paintItem;
    };
    const Case cases[] = {
        {"hair: a picture swap", 1, 4, 0, 0},
        {"lips: the tray's tool paints the previous lipstick", 2, 2, 2, 0},
        {"eyelash, then eye shadow painted", 5, 3, 6, 2},
        {"eye shadow, then eyelash painted", 6, 2, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostJava().setRewarded(Rewarded::Never, 0.f);
        OpenWithLocked(c.locked, 0);
        SwitchPhase();
        if (c.locked != 1) ChooseCategory(c.locked);
        ChooseItem(c.previous);
        TapInStrip(view->Makeup_Slot[5]);
        ASSERT_TRUE(view->Coin_Popup->isVisible());
        TapNode(view->Watch_AD_Button);
        EXPECT_EQ(view->Makeup_Selected[c.locked], 5) << "chosen while its ad is awaited";
        h.advance(0.5);
        TapNode(view->Coin_Close_Button);
        h.advance(0.5);
        EXPECT_EQ(view->Makeup_Selected[c.locked], c.previous);

        const std::string unpaid = view->makeupPicture(c.locked, 5);
        const std::string owned = view->makeupPicture(c.locked, c.previous);
        auto showsUnpaid = [&] {
            for (const eng::Sprite* s : {view->Reveal_Sprite, view->Reveal_Lash_Sprite})
                if (s->isVisible() && s->getTextureFile() == unpaid) return true;
            const int p = view->Makeup_Part_Index[c.locked];
            return view->Part_Sprite[p]->getTextureFile() == unpaid ||
                   view->Part_Overlay[p]->getTextureFile() == unpaid;
        };
        if (c.painted != 0) {
            if (c.painted != c.locked) {
                ChooseCategory(c.painted);
                ChooseItem(c.paintItem);
            }
            ASSERT_EQ(view->Tool_Tray->getName(), "IN");
            PickUpTool();
            PaintThrough({Area(1) + eng::Vec2(0, -20), Area(1)});
            EXPECT_TRUE(view->Canvas_Dirty) << "the tool paints";
            EXPECT_FALSE(showsUnpaid()) << "while painting";
            // What is revealed for the first category's part is its previous item (the eye
            // categories reveal both eye parts, eyelash on the second reveal sprite).
            const eng::Sprite* reveal = c.locked == 5 ? view->Reveal_Lash_Sprite : view->Reveal_Sprite;
            EXPECT_EQ(reveal->getTextureFile(), owned);
            LetGo();
        }
        // Another category commits the painting; back in the first one, its strip highlights the
        // previous item.
        ChooseCategory(c.locked == 1 ? 3 : 1);
        EXPECT_FALSE(showsUnpaid()) << "after the commit";
        if (c.painted == c.locked || c.painted == 0) {
            EXPECT_EQ(view->Part_Sprite[view->Makeup_Part_Index[c.locked]]->getTextureFile(), owned);
        }
        ChooseCategory(c.locked);
        EXPECT_EQ(view->Makeup_Slot[c.previous]->getNormalFile(), "MV_Selected_Icon.png");
        EXPECT_EQ(view->Makeup_Slot[5]->getNormalFile(), "MV_Bottom_Box.png");
        EXPECT_TRUE(view->Makeup_Lock[5]->isVisible());
        EXPECT_EQ(Owned(c.locked, 5), 0);
    }
}
