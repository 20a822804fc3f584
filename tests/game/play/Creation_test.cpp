// Building the play scene: the model on dress and normal levels, the guided opening against a
// finished one, and the nodes the later phases animate.
#include "effects/Hand_Indication.h"
#include "harness/game/PlayTest.h"

namespace {

// The flag says whether part 2 is a one-piece dress, which decides the expected prefix, starting
// category and places.
struct LevelCase {
    const char* name;
    int level;
    bool dressLevel;
};

const LevelCase kLevels[] = {
    {"level category 1", 1, false}, {"level category 2 (dress)", 2, true}, {"level category 3", 3, false},
    {"level category 4", 4, false}, {"level category 5 (dress)", 5, true},
};

}  // namespace

// A dress takes the place of both top and bottom, so on those levels part 1 is moved out of view
// and category 1 cannot be chosen.
TEST_F(PlayTest, DressLevelsParkTheTopAndStartOnTheDressCategory) {
    for (const auto& c : kLevels) {
        SCOPED_TRACE(c.name);
        Open(c.level, true);
        const float park = Makeup_Dressup_View::kPark;
        EXPECT_EQ(view->Dress_Category, c.dressLevel ? 2 : 1);
        EXPECT_EQ(view->Last_Dress_Category, view->Dress_Category);
        // Part 2 serves both kinds of level; only its prefix tells a dress from a bottom, so the
        // worn and thumbnail prefixes must change together.
        EXPECT_EQ(view->Part_Prefix[2], c.dressLevel ? "MV_Dress_Use_" : "MV_Bottom_");
        EXPECT_EQ(view->Dress_Thumb_Prefix[2], c.dressLevel ? "MV_Dress_Thumb_" : "MV_Bottom_Thumb_");
        if (c.dressLevel) {
            EXPECT_EQ(view->Part_Sprite[1]->getPosition(), eng::Vec2(park, park));
            EXPECT_EQ(view->Part_Sprite[2]->getPosition(), eng::Vec2(354.78f, -1158.09f));
            EXPECT_EQ(view->Hint_Dress_Button->getTextureFile(), "MV_D_2_1.png");
            // With the top's button hidden, category 2 has to be the one shown as selected.
            EXPECT_FALSE(view->Dress_Category_Button[1]->isVisible());
            EXPECT_EQ(view->Dress_Category_Button[2]->getNormalFile(), "MV_Selected_D_2_1.png");
            // No top row: the list starts one row higher.
            EXPECT_EQ(view->Dress_Category_Button[2]->getPositionY(), 1410.f);
        } else {
            EXPECT_EQ(view->Part_Sprite[1]->getPosition(), eng::Vec2(298.26f, -1053.74f));
            EXPECT_EQ(view->Part_Sprite[2]->getPosition(), eng::Vec2(302.61f, -1001.57f));
            EXPECT_EQ(view->Hint_Dress_Button->getTextureFile(), "MV_D_1.png");
            EXPECT_EQ(view->Dress_Category_Button[1]->getNormalFile(), "MV_Selected_D_1.png");
        }
        // The model starts in its default clothes and face.
        EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(),
                  stringFormat("%s%d_0.png", view->Part_Prefix[1].c_str(), c.level));
        // Item 0 is the default: on level 2 this gives MV_Dress_Use_2_0.png, on level 1
        // MV_Bottom_1_0.png.
        EXPECT_EQ(view->Part_Sprite[2]->getTextureFile(),
                  stringFormat("%s%d_0.png", view->Part_Prefix[2].c_str(), c.level));
        EXPECT_EQ(view->Part_Sprite[5]->getTextureFile(), "MV_Lips_0.png");
        EXPECT_EQ(view->Part_Sprite[9]->getTextureFile(), "MV_Hair_1.png");
        EXPECT_EQ(view->Background->getTextureFile(), stringFormat("MV_BG_%d.png", c.level));
    }
}

// Tag 1 on a part's overlay marks it as worn; parts 1 to 6 and 9 have it before the player chooses
// anything.
TEST_F(PlayTest, OnlyTheDefaultPartsAreMarkedWorn) {
    Open(1, true);
    for (int p = 1; p <= Makeup_Dressup_View::kParts; ++p) {
        const bool worn = p <= 6 || p == 9;
        EXPECT_EQ(view->Part_Overlay[p]->getTag() == 1, worn) << "part " << p;
    }
}

// The second argument of Open is false here, so the hints count as not yet done and the scene
// stops at its first step.
TEST_F(PlayTest, TheGuidedOpeningWaitsForTheHintButton) {
    Open(1, false);
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Hint_Shade->getOpacity(), 255);
    EXPECT_TRUE(view->Hint_Dress_Button->isVisible());
    // The hint button's tag tells the two openings apart: -1 while the guide waits for it, 1 when
    // the guide is finished.
    EXPECT_EQ(view->Hint_Dress_Button->getTag(), -1);
    EXPECT_EQ(view->Reward_Amount_Label->getString(), "x 1500");
    // The category panel is in, the item strip stays out until the hint button is tapped.
    EXPECT_EQ(view->Dress_Side_Panel->getName(), "IN");
    // The panels keep their state in their node names, IN or OUT, so the name has to agree with
    // what is visible.
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "OUT");
    EXPECT_FALSE(view->Dress_Bottom_Panel->isVisible());
    // The hand taps at the hint button.
    ASSERT_NE(MDV_Hand, nullptr);
    EXPECT_EQ(MDV_Hand->hand->getPosition(), view->Hint_Dress_Button->getPosition());
    EXPECT_EQ(MDV_Hand->hand->getOpacity(), 255);
    // Nothing else answers: the panels are frozen.
    EXPECT_FALSE(view->Dress_Category_Button[3]->isEnabled());
    // The strip is disabled as well as hidden, which leaves the hint button as the step to take.
    EXPECT_FALSE(view->Dress_Strip->isEnabled());
}

// With the guide done both panels slide in by themselves, and the reward shown is 500 instead of
// the first game's 1500.
TEST_F(PlayTest, AFinishedGuideOpensWithTheItemStrip) {
    Open(1, true);
    EXPECT_FALSE(view->Hint_Shade->isVisible());
    EXPECT_FALSE(view->Hint_Dress_Button->isVisible());
    EXPECT_EQ(view->Hint_Dress_Button->getTag(), 1);
    EXPECT_EQ(view->Reward_Amount_Label->getString(), "x 500");
    EXPECT_EQ(view->Dress_Side_Panel->getName(), "IN");
    EXPECT_EQ(view->Dress_Bottom_Panel->getName(), "IN");
    EXPECT_EQ(view->Dress_Bottom_Panel->getPosition(), eng::Vec2(320, 60));
    EXPECT_EQ(view->Dress_Side_Panel->getPosition(), eng::Vec2(580, 700));
    EXPECT_EQ(view->Phase_Button->getPosition(), eng::Vec2(580, 230));
    EXPECT_EQ(view->Character_Layer->getOpacity(), 255);
    EXPECT_TRUE(view->Dress_Strip->isEnabled());
    EXPECT_EQ(h.currentMusic(), "Playarea_bg.mp3");
}

TEST_F(PlayTest, InputIsLockedForTheFirstMomentAndThenReturns) {
    // The last argument of 0.0 keeps Open from running the scene on, since the lock would
    // otherwise be over before the first check.
    Open(1, true, {}, 0.0);
    h.frames(1);
    EXPECT_FALSE(h.director().isInputEnabled());
    // The lock must lift by itself within 1.6 s; if it did not, the scene would take no taps at
    // all.
    h.advance(1.6);
    EXPECT_TRUE(h.director().isInputEnabled());
}
