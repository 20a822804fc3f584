// The item panels: category switches slide the strip out and back, trophy-locked categories show
// their message, the lock badges follow the saved keys, the highlight follows the choice, and the
// freeze switch.
#include "harness/game/PlayTest.h"

namespace {

using eng::test::Harness;

bool IsBadgeShown(const Makeup_Dressup_View* v, int item) {
    return Harness::isShown(v->Dress_Lock[item]);
}

}  // namespace

// The panel's name gives the direction it is heading, not where it is. It reads OUT right after
// the tap and still at 0.4 seconds, turns to IN by 0.5 seconds, and the panel rests at (320, 60)
// by 1.05 seconds.
TEST_F(PlayTest, ACategorySwitchSlidesTheStripOutAndBackWithTheNewItems) {
    Open(1, true);
    ASSERT_EQ(view->Dress_Item_Image[4]->getTextureFile(), "MV_Top_Thumb_1_4.png");
    // Sounds from opening the game are dropped, so the counts below belong to this switch alone.
    h.engine().audio.clearCalls();
    TapDressCategory(3);
    EXPECT_EQ(view->Dress_Category, 3);
    // This is the category an item tap falls back to while a locked category's message is up, so a
    // successful switch has to update it too.
    EXPECT_EQ(view->Last_Dress_Category, 3);
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "OUT");
    // The strip and the model (shoes are shown far) both move away.
    EXPECT_EQ(EffectCount("PanelOut.mp3"), 2u);
    EXPECT_EQ(view->Dress_Category_Button[3]->getNormalFile(), "MV_Selected_D_3.png");
    EXPECT_EQ(view->Dress_Category_Button[1]->getNormalFile(), "MV_D_1.png");

    h.advance(0.4);
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "OUT");
    EXPECT_LT(view->Dress_Bottom_Panel->getPositionY(), 0.f);
    // The thumbnails keep the old category until the strip is below the screen edge, so the
    // pictures never change in view.
    EXPECT_EQ(view->Dress_Item_Image[4]->getTextureFile(), "MV_Top_Thumb_1_4.png");
    // Out, it comes straight back with the new category.
    h.advance(0.1);
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
    EXPECT_EQ(view->Dress_Item_Image[4]->getTextureFile(), "MV_Shoes_Thumb_4.png");
    h.advance(0.55);
    EXPECT_TRUE(view->Dress_Bottom_Panel->isVisible());
    EXPECT_EQ(view->Dress_Bottom_Panel->getPosition(), eng::Vec2(320, 60));
    EXPECT_EQ(view->Dress_Item_Image[4]->getTextureFile(), "MV_Shoes_Thumb_4.png");
    EXPECT_EQ(view->Dress_Slot[0]->getPosition(), eng::Vec2(95, 95));
    EXPECT_EQ(view->Dress_Slot[1]->getPosition(), eng::Vec2(260, 95));
    // One sound coming in against two going out: the strip's return is heard, and the model adds
    // none.
    EXPECT_EQ(EffectCount("PanelIn.mp3"), 1u);
}

// A tap that restarted the slide would play the button sound, rename the panel or leave an action
// running, so all three are checked.
TEST_F(PlayTest, TappingTheCurrentCategoryAgainDoesNothing) {
    Open(1, true);
    h.engine().audio.clearCalls();
    TapDressCategory(1);
    EXPECT_EQ(EffectCount("Button_Scale.mp3"), 0u);
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
    EXPECT_FALSE(view->Dress_Bottom_Panel->isRunningAction());
}

TEST_F(PlayTest, ATrophyLockedCategoryShowsItsMessageAndTheNextItemTapActsOnThePreviousCategory) {
    for (int locked : {4, 5}) {
        SCOPED_TRACE(locked);
        Open(1, true);
        ASSERT_EQ(view->Dress_Category_Button[locked]->getName(), "1");
        h.engine().audio.clearCalls();
        TapDressCategory(locked);
        h.advance(0.1);
        eng::Sprite* message = view->Dress_Category_Popup[locked];
        // While this flag is set, the next item tap acts on the last open category, here 1, and
        // not on the one just tapped.
        EXPECT_TRUE(view->Category_Popup_Shown);
        EXPECT_EQ(message->getTextureFile(), stringFormat("MV_Trophy_Popup_D_%d.png", locked));
        EXPECT_FLOAT_EQ(message->getScale(), 0.6f);
        // The button sits inside the side strip and the message in the scene, so the button's
        // world position is converted to scene space before the offset of 70 left and 60 up is
        // applied.
        const eng::Vec2 button =
            view->convertToNodeSpace(Harness::worldPosition(view->Dress_Category_Button[locked]));
        EXPECT_NEAR(message->getPositionX(), button.x - 70, 0.01);
        EXPECT_NEAR(message->getPositionY(), button.y + 60, 0.01);
        EXPECT_EQ(EffectCount("Tool_Exit.mp3"), 1u);
        // The strip and the highlight stay with the open category; the button keeps its lock look.
        EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
        EXPECT_EQ(view->Dress_Item_Image[2]->getTextureFile(), "MV_Top_Thumb_1_2.png");
        EXPECT_EQ(view->Dress_Category_Button[1]->getNormalFile(), "MV_Selected_D_1.png");
        EXPECT_EQ(view->Dress_Category_Button[locked]->getNormalFile(),
                  stringFormat("MV_Lock_D_%d.png", locked));

        // The choice lands in category 1 at once, while the model's picture is read half a second
        // later. The locked category's own choice must stay 0.
        TapDressItem(2);
        EXPECT_EQ(view->Dress_Category, 1);
        EXPECT_EQ(view->Dress_Selected[1], 2);
        EXPECT_FLOAT_EQ(message->getScale(), 0.f);
        h.advance(0.5);
        EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_2.png");
        EXPECT_EQ(view->Dress_Selected[locked], 0);
    }
}

TEST_F(PlayTest, CategoriesOpenWhenTheTrophiesReachTheirCount) {
    struct Case {
        int trophies;
        bool makeup;
        int category;
        bool locked;
    };
    // The counts are multiples of 36, and each is tried one below and exactly at it: makeup
    // category 4 is locked with 35 trophies and open with 36. The last two rows are categories
    // open with no trophies.
    const Case cases[] = {
        {35, true, 4, true},   {36, true, 4, false},   {107, true, 7, true},  {108, true, 7, false},
        {143, true, 6, true},  {144, true, 6, false},  {71, false, 7, true},  {72, false, 7, false},
        {179, false, 5, true}, {180, false, 5, false}, {215, false, 4, true}, {216, false, 4, false},
        {251, false, 8, true}, {252, false, 8, false}, {287, false, 9, true}, {288, false, 9, false},
        {0, false, 3, false},  {0, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stringFormat("%d trophies, %s category %d", c.trophies, c.makeup ? "makeup" : "dress-up",
                                  c.category));
        Open(
            1, true, [&](eng::KeyValueStore& s) { s.setInt(key::TROPHY_STORE, c.trophies); }, 0.1);
        eng::Button* button =
            c.makeup ? view->Makeup_Category_Button[c.category] : view->Dress_Category_Button[c.category];
        EXPECT_EQ(button->getName() == "1", c.locked);
        const std::string lockPicture =
            stringFormat(c.makeup ? "MV_Lock_M_%d.png" : "MV_Lock_D_%d.png", c.category);
        // Both pictures are compared for equality with the lock picture, so an open button that
        // kept it, even just while pressed, fails as well.
        EXPECT_EQ(button->getNormalFile() == lockPicture, c.locked);
        EXPECT_EQ(button->getPressedFile() == lockPicture, c.locked);
    }
}

TEST_F(PlayTest, LockBadgesFollowTheSavedKeysOnceTheGuideIsDone) {
    Open(1, true, [](eng::KeyValueStore& s) {
        s.setInt("Top_unlock_1_1_2", 2);  // only exactly 1 owns an item
        s.setInt("Top_unlock_1_1_5", 1);
    });
    // Item 2 is locked because its saved 2 is not 1, and item 5 is open with exactly 1. Items 3, 7
    // and 9 are locked without any help from the setup above.
    for (int i = 0; i <= 10; ++i) {
        const bool locked = i == 2 || i == 3 || i == 7 || i == 9;
        EXPECT_EQ(IsBadgeShown(view, i), locked) << "item " << i;
        EXPECT_EQ(view->Dress_Lock[i]->getTextureFile(), "Coin.png");
    }
}

TEST_F(PlayTest, DuringTheGuidedGameNoItemShowsABadge) {
    Open(1, false);
    TapNode(view->Hint_Dress_Button);
    h.advance(0.6);
    // The strip has to be in before the badges are looked at, or their absence could be put down
    // to a panel that never came.
    ASSERT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
    for (int i = 0; i <= 10; ++i) EXPECT_FALSE(IsBadgeShown(view, i)) << "item " << i;
}

// Slot 0 starts highlighted, so the loop also proves that the old highlight is taken off. Item 4
// is used because it is open; a locked one such as 3 would bring up the coin popup.
TEST_F(PlayTest, TheChosenItemIsHighlightedInTheStrip) {
    Open(1, true);
    EXPECT_EQ(view->Dress_Slot[0]->getNormalFile(), "MV_Selected_Icon.png");
    TapDressItem(4);
    h.advance(0.5);
    for (int i = 0; i <= 10; ++i) {
        const char* expected = i == 4 ? "MV_Selected_Icon.png" : "MV_Bottom_Box.png";
        EXPECT_EQ(view->Dress_Slot[i]->getNormalFile(), expected) << "item " << i;
        EXPECT_EQ(view->Dress_Slot[i]->getPressedFile(), expected) << "item " << i;
    }
}

TEST_F(PlayTest, TheMakeupStripOfAnOddCategoryHasNoSlotZero) {
    struct Case {
        int category;
        bool slotZero;
        float firstX;  // x of slot 1
        const char* thumb;
    };
    const Case cases[] = {{1, false, 100, "MV_Hair_Thumb_1.png"},
                          {2, true, 260, "MV_Lips_Thumb_1.png"},
                          {3, false, 100, "MV_Eyeball_Thumb_1.png"},
                          {6, true, 260, "MV_EyeShadow_Thumb_1.png"}};
    Open(1, true);
    const float park = Makeup_Dressup_View::kPark;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        // The layout is driven directly instead of through taps: the category is set and the panel
        // is marked as out, so the call brings it in and places the slots for that category.
        view->Makeup_Category = c.category;
        view->Makeup_Bottom_Panel->setName("OUT");
        view->Bottom_M_Panel_In_Out();
        // On an odd category slot 0 is moved to the parking point rather than removed, and slot 1
        // takes the front at x 100 instead of 260.
        EXPECT_EQ(view->Makeup_Slot[0]->getPosition(),
                  c.slotZero ? eng::Vec2(95, 95) : eng::Vec2(park, park));
        EXPECT_EQ(view->Makeup_Slot[1]->getPosition(), eng::Vec2(c.firstX, 95));
        EXPECT_EQ(view->Makeup_Item_Image[1]->getTextureFile(), c.thumb);
        const float slot = view->Makeup_Slot[1]->getContentSize().width;
        // The strip is one slot wider than its items need: ten items from slot 1 give 11 widths,
        // eleven items from slot 0 give 12.
        EXPECT_EQ(view->Makeup_Strip->getInnerContainerSize().width, slot * (c.slotZero ? 12.f : 11.f));
        // The slide just started is dropped, so it cannot run on into the next case.
        view->Makeup_Bottom_Panel->stopAllActions();
    }
}

// Disabled but still bright means that taps are blocked while the controls keep their normal look
// behind the popup.
TEST_F(PlayTest, AnOpenPopupFreezesEveryStripAndButtonKeepingThemBright) {
    Open(1, true);
    // Collects 42 widgets: 4 strips, 22 item slots and 16 category buttons. A control added to the
    // panels must be added here to be covered.
    auto everyControl = [this] {
        std::vector<eng::Widget*> all{view->Makeup_Strip, view->Makeup_Side_Strip, view->Dress_Strip,
                                      view->Dress_Side_Strip};
        for (int i = 0; i <= 10; ++i) {
            all.push_back(view->Makeup_Slot[i]);
            all.push_back(view->Dress_Slot[i]);
        }
        for (int c = 1; c <= 7; ++c) all.push_back(view->Makeup_Category_Button[c]);
        for (int d = 1; d <= 9; ++d) all.push_back(view->Dress_Category_Button[d]);
        return all;
    };
    TapDressItem(3);  // locked: the coin popup opens
    ASSERT_TRUE(view->Coin_Popup->isVisible());
    for (auto* w : everyControl()) {
        EXPECT_FALSE(w->isEnabled());
        EXPECT_TRUE(w->isBright());
    }
    TapNode(view->Coin_Close_Button);
    h.frames(1);
    for (auto* w : everyControl()) EXPECT_TRUE(w->isEnabled());
}

TEST_F(PlayTest, NoPathReachesAPartWithCategoryZero) {
    // Between a phase switch and the end of its button's slide the last dress-up category is 0;
    // an item tap that falls back to it (a locked category's message up) must change nothing.
    Open(1, true);
    // The flag and the zero are set by hand to reach the short moment described above without
    // timing a phase switch.
    view->Category_Popup_Shown = true;
    view->Last_Dress_Category = 0;
    TapDressItem(2);
    h.advance(0.5);
    EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_0.png");
    EXPECT_FALSE(view->Coin_Popup->isVisible());
    for (int d = 0; d <= 9; ++d) EXPECT_FALSE(view->Dress_Used[d]) << d;
    // Applying or laying out with no category does nothing either.
    view->Dress_Category = 0;
    // These three are called directly with category 0, which is not a real category: each has to
    // return without touching a part, a thumbnail or the preview button.
    view->Apply_Dressup_Item();
    view->Set_Dressup_ContentSize_Method(260, 0, 10, 11);
    view->Bottom_Panel_Dressup_Selected_Effect();
    h.advance(0.5);
    // Still the thumbnail of category 1, so the layout call did not relabel the strip.
    EXPECT_EQ(view->Dress_Item_Image[2]->getTextureFile(), "MV_Top_Thumb_1_2.png");
    EXPECT_EQ(view->Preview_Button->getOpacity(), 0);
}

// The two families are set to 0 on different items, 4 and 6. A badge on 4 shows that the right
// family was read, and a badge on 6 would give away the wrong one.
TEST_F(PlayTest, TheSecondCategoryReadsDressKeysOnDressLevelsAndBottomKeysElsewhere) {
    struct Case {
        int level;
        const char* lockedKey;  // set to 0: item 4 shows a badge
        const char* otherKey;   // the other family, set to 0 too but never read
    };
    const Case cases[] = {{2, "Dress_unlock_2_2_4", "Bottom_unlock_2_2_6"},
                          {5, "Dress_unlock_5_2_4", "Bottom_unlock_5_2_6"},
                          {3, "Bottom_unlock_3_2_4", "Dress_unlock_3_2_6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level, true, [&](eng::KeyValueStore& s) {
            s.setInt(c.lockedKey, 0);
            s.setInt(c.otherKey, 0);
        });
        // Levels 2 and 5 open on category 2 by themselves, so a tap is needed only on level 3. The
        // assertion below confirms that both ways end in the same place.
        if (c.level != 2 && c.level != 5) {
            TapDressCategory(2);
            h.advance(1.2);
        }
        ASSERT_EQ(view->Dress_Category, 2);
        EXPECT_TRUE(view->Dress_Lock[4]->isVisible());
        EXPECT_FALSE(view->Dress_Lock[6]->isVisible());
        // Both keys go back to 1 so that their zeros do not stay behind in the store.
        h.store().setInt(c.lockedKey, 1);
        h.store().setInt(c.otherKey, 1);
    }
}
