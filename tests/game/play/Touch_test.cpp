// The scene's touches: the input locks, and the guided first game from the hint button through
// the second dress-up category to the phase button.
#include "effects/Hand_Indication.h"
#include "harness/game/PlayTest.h"

namespace {

using eng::test::Harness;

// Where the hand's fingertip is now, and whether it shows.
struct HandState {
    eng::Vec2 at;
    bool shown;
};
HandState Hand() {
    return {MDV_Hand->hand->getPosition(), MDV_Hand->hand->getOpacity() > 0};
}

}  // namespace

TEST_F(PlayTest, ANewInputLockReplacesThePendingReleaseOfAnEarlierOne) {
    struct Case {
        const char* name;
        float first, second;
        int framesOff;  // frames until input returns, counted from the second lock
    };
    const Case cases[] = {{"longer then shorter", 1.0f, 0.2f, 12}, {"shorter then longer", 0.2f, 1.0f, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1, true);
        ASSERT_TRUE(h.director().isInputEnabled());
        view->Touch_Duration(c.first);
        view->Touch_Duration(c.second);
        EXPECT_FALSE(h.director().isInputEnabled());
        h.frames(c.framesOff - 1);
        EXPECT_FALSE(h.director().isInputEnabled());
        h.frames(1);
        EXPECT_TRUE(h.director().isInputEnabled());
        h.advance(1.0);
        EXPECT_TRUE(h.director().isInputEnabled());
    }
}

TEST_F(PlayTest, TapFeedbackHidesTheHandAndPlaysTheButtonSound) {
    Open(1, false);
    ASSERT_TRUE(Hand().shown);
    h.engine().audio.clearCalls();
    view->Tap_Sound();
    EXPECT_FALSE(Hand().shown);
    EXPECT_EQ(MDV_Hand->hand->getPosition(), eng::Vec2(Hand_Indication::kPark, Hand_Indication::kPark));
    EXPECT_EQ(EffectCount("Button_Scale.mp3"), 1u);
}

TEST_F(PlayTest, TheGuidedGameWalksThroughTwoDressUpCategoriesToThePhaseButton) {
    struct Case {
        const char* name;
        int level;
        eng::Vec2 categoryThree;  // where the hand points after the first item
    };
    const Case cases[] = {{"normal level", 1, {595, 757}}, {"dress level", 2, {595, 862}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.level, false);
        const int first = view->Dress_Category;

        // Stage 3: the hint button brings the item strip; only its items answer.
        TapNode(view->Hint_Dress_Button);
        EXPECT_FALSE(view->Hint_Dress_Button->isVisible());
        EXPECT_EQ(view->Hint_Dress_Button->getTag(), 0);
        EXPECT_FALSE(view->Hint_Shade->isVisible());
        EXPECT_EQ(view->Hint_Shade->getLocalZOrder(), 7);
        EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
        EXPECT_TRUE(view->Dress_Strip->isEnabled());
        for (int i = 0; i <= 10; ++i) EXPECT_TRUE(view->Dress_Slot[i]->isEnabled());
        for (int d = 1; d <= 9; ++d) {
            EXPECT_FALSE(view->Dress_Category_Button[d]->isEnabled());
            EXPECT_TRUE(view->Dress_Category_Button[d]->isBright());
        }
        h.advance(0.6);
        EXPECT_TRUE(view->Hint_Shade->isVisible());
        EXPECT_EQ(view->Hint_Shade->getOpacity(), 255);
        // The hand swipes along the strip.
        EXPECT_TRUE(Hand().shown);
        EXPECT_NEAR(Hand().at.y, 63 - Max_Gap_HEIGHT, 0.01);
        EXPECT_GE(Hand().at.x, 181.f);
        EXPECT_LE(Hand().at.x, 450.f);
        // No other category answers yet.
        TapDressCategory(3);
        EXPECT_EQ(view->Dress_Category, first);

        // Stage 4: an item of the first category; the hand points at category 3.
        TapDressItem(3);  // free during the guided game
        EXPECT_EQ(view->Dress_Selected[first], 3);
        EXPECT_FALSE(view->Coin_Popup->isVisible());
        EXPECT_FALSE(view->Hint_Shade->isVisible());
        h.advance(0.5);
        EXPECT_EQ(Hand().at, c.categoryThree);
        EXPECT_TRUE(Hand().shown);
        EXPECT_TRUE(view->Dress_Side_Strip->isEnabled());
        EXPECT_TRUE(view->Dress_Category_Button[3]->isEnabled());
        EXPECT_FALSE(view->Dress_Category_Button[4]->isEnabled());
        // The hand points at category 3's button.
        const eng::Vec2 onButton = view->Dress_Category_Button[3]->convertToNodeSpace(c.categoryThree);
        const eng::Size button = view->Dress_Category_Button[3]->getContentSize();
        EXPECT_TRUE(eng::Rect(0, 0, button.width, button.height).containsPoint(onButton));

        // Stage 5: category 3; the shade returns and the hand swipes the strip after 0.8 s.
        TapDressCategory(3);
        EXPECT_EQ(view->Dress_Category, 3);
        EXPECT_TRUE(view->Hint_Shade->isVisible());
        h.advance(0.7);
        EXPECT_FALSE(Hand().shown);
        h.advance(0.6);
        EXPECT_TRUE(Hand().shown);
        EXPECT_EQ(view->Dress_Item_Image[2]->getTextureFile(), "MV_Shoes_Thumb_2.png");
        EXPECT_EQ(view->Background->getTag(), -1);

        // Stage 6: an item of category 3; the scene's own sprites take taps again, the hand
        // points at the phase button.
        TapDressItem(2);
        EXPECT_EQ(view->Background->getTag(), 1);
        EXPECT_FALSE(view->Hint_Shade->isVisible());
        h.advance(0.5);
        EXPECT_EQ(Hand().at, view->Phase_Button->getPosition());
        EXPECT_TRUE(Hand().shown);
        EXPECT_EQ(view->Part_Sprite[12]->getTextureFile(), "MV_Shoes_2.png");
    }
}

TEST_F(PlayTest, AGuidedGameLeftMidwayStartsAgainAtTheHintButton) {
    Open(1, false);
    TapNode(view->Hint_Dress_Button);
    h.advance(0.6);
    TapDressItem(2);
    h.advance(0.5);
    // A new play scene while the guide is not finished: back to stage 2.
    Open(1, false);
    EXPECT_TRUE(view->Hint_Dress_Button->isVisible());
    EXPECT_EQ(view->Hint_Dress_Button->getTag(), -1);
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Background->getTag(), -1);
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "OUT");
}
