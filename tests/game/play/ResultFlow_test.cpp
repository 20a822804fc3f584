// The way out of styling: the preview (panels away and back, the far view, the submit button),
// the guided game's single preview, the submission's input lock and countdown, and the way home.
#include "effects/Hand_Indication.h"
#include "harness/game/ResultTest.h"
#include "overlay/Setting_Panel.h"

// Each case opens a fresh scene, records where the panels stand, then taps the preview button
// twice. Positions are checked as offsets from those records, so the round trip must end exactly
// where it began.
TEST_F(ResultTest, ThePreviewSendsThePanelsAwayAndBringsThemBack) {
    struct Case {
        const char* name;
        bool makeupPhase;
        int dressCategory;  // chosen first in the dress-up phase (0: none)
    };
    for (const Case& c :
         {Case{"dress-up phase, far view", false, 0}, Case{"dress-up phase, necklace close view", false, 6},
          Case{"makeup phase", true, 0}}) {
        SCOPED_TRACE(c.name);
        Open(1, true);
        if (c.dressCategory) {
            TapNode(view->Dress_Category_Button[c.dressCategory]);
            Advance(1.8);
            ASSERT_EQ(view->Dress_Category, c.dressCategory);
        }
        // Two situations show the model close up: makeup at scale 1 and dress category 6 at 0.75.
        // With neither, the model already stands in the far view at 0.23, and the preview must
        // leave it there.
        const bool closeView = c.makeupPhase || c.dressCategory == 6;
        const float closeScale = c.makeupPhase ? 1.f : 0.75f;
        if (c.makeupPhase) {
            TapNode(view->Phase_Button);
            Advance(2.5);
            ASSERT_TRUE(view->Makeup_Phase);
            ASSERT_EQ(view->Character_Layer->getName(), "IN");
        }
        // Read only after the category or phase change has had time to finish; a panel caught
        // mid-slide would give a wrong base for the offsets below.
        eng::Sprite* side = c.makeupPhase ? view->Makeup_Side_Panel : view->Dress_Side_Panel;
        const eng::Vec2 sideAt = side->getPosition();
        const eng::Vec2 coinAt = view->Coin_Panel->getPosition();
        const eng::Vec2 phaseAt = view->Phase_Button->getPosition();
        // Full opacity is what makes the button answer, so setting it here spares the test from
        // using several categories first.
        view->Preview_Button->setOpacity(255);

        TapNode(view->Preview_Button);
        Advance(1.4);
        // The tag tells the two states apart: 1 while the preview is open, -1 while it is closed.
        // The same button serves both ways.
        EXPECT_EQ(view->Preview_Button->getTag(), 1);
        EXPECT_EQ(view->Preview_Button->getTextureFile(), "BT_Back_Button.png");
        EXPECT_TRUE(view->Submit_Button->isVisible());
        EXPECT_FALSE(side->isVisible());
        EXPECT_EQ(side->getPosition(), sideAt + eng::Vec2(500, 0));
        EXPECT_FALSE(view->Coin_Panel->isVisible());
        EXPECT_EQ(view->Coin_Panel->getPosition(), coinAt + eng::Vec2(0, 500));
        EXPECT_EQ(view->Phase_Button->getPosition(), phaseAt + eng::Vec2(500, 0));
        // The whole model, in the far view.
        EXPECT_EQ(view->Character_Layer->getName(), "OUT");
        EXPECT_FLOAT_EQ(view->Character_Layer->getScale(), 0.23f);

        TapNode(view->Preview_Button);
        Advance(1.4);
        EXPECT_EQ(view->Preview_Button->getTag(), -1);
        EXPECT_EQ(view->Preview_Button->getTextureFile(), "BT_Preview.png");
        EXPECT_FALSE(view->Submit_Button->isVisible());
        EXPECT_TRUE(side->isVisible());
        EXPECT_EQ(side->getPosition(), sideAt);
        EXPECT_EQ(view->Coin_Panel->getPosition(), coinAt);
        EXPECT_EQ(view->Phase_Button->getPosition(), phaseAt);
        // Back in the view the phase had.
        EXPECT_EQ(view->Character_Layer->getName(), closeView ? "IN" : "OUT");
        EXPECT_FLOAT_EQ(view->Character_Layer->getScale(), closeView ? closeScale : 0.23f);
    }
}

TEST_F(ResultTest, ThePreviewButtonWaitsUntilItIsFullyShown) {
    Open(1, true);
    // One step below 255, so a button that looks complete but is still fading in must refuse the
    // tap.
    view->Preview_Button->setOpacity(254);
    TapNode(view->Preview_Button);
    Advance(1.4);
    EXPECT_EQ(view->Preview_Button->getTag(), -1);
    EXPECT_FALSE(view->Submit_Button->isVisible());
}

TEST_F(ResultTest, TheGuidedGamePreviewsOnceAndPointsAtSubmit) {
    Open(1, false);
    // Sets the guide's progress directly instead of playing through the dress-up and makeup steps.
    view->Background->setTag(3);
    view->Preview_Button->setOpacity(255);
    TapNode(view->Preview_Button);
    Advance(1.4);
    EXPECT_EQ(view->Preview_Button->getName(), "1");
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Hint_Shade->getOpacity(), 255);
    ASSERT_NE(MDV_Hand, nullptr);
    EXPECT_EQ(MDV_Hand->hand->getPosition(), view->Submit_Button->getPosition());
    // A second tap on the button does not leave the preview.
    TapNode(view->Preview_Button);
    Advance(1.4);
    EXPECT_EQ(view->Preview_Button->getTag(), 1);
    EXPECT_TRUE(view->Submit_Button->isVisible());
    // Submitting hides the shade and puts the preview button away for good.
    TapNode(view->Submit_Button);
    // A single frame is enough: the shade and the button must go at once, not fade out.
    h.frames(1);
    EXPECT_FALSE(view->Hint_Shade->isVisible());
    EXPECT_FALSE(view->Preview_Button->isVisible());
    EXPECT_EQ(view->Preview_Button->getOpacity(), 0);
    EXPECT_GE(MDV_Hand->hand->getPositionX(), Hand_Indication::kPark);
}

TEST_F(ResultTest, SubmitLocksInputForFiveSecondsAndCountsThreeTwoOne) {
    Submit(1, true, 0);
    struct Sample {
        double at;  // seconds after the submit tap
        bool input;
        bool timerShown;
        const char* label;
    };
    const Sample samples[] = {
        {0.1, false, false, "0:04"}, {0.45, false, false, "0:04"}, {0.6, false, true, "0:03"},
        {1.6, false, true, "0:02"},  {2.6, false, true, "0:01"},   {3.6, false, false, "0:01"},
        {4.9, false, false, "0:01"}, {5.1, true, false, "0:01"},
    };
    for (const auto& s : samples) {
        // Sample times count from the submit tap, so only the remainder is advanced: from 0.1 to
        // 0.45 that is 0.35 s. The samples must stay in ascending order, or the step would be
        // negative.
        Advance(s.at - (h.time() - submittedAt));
        SCOPED_TRACE(s.at);
        EXPECT_EQ(h.director().isInputEnabled(), s.input);
        EXPECT_EQ(view->Timer_Sprite->isVisible(), s.timerShown);
        EXPECT_EQ(view->Timer_Label->getString(), s.label);
    }
    // One sound for each of the three numbers shown while the timer is visible.
    EXPECT_EQ(EffectCount("Timer_sfx.mp3"), 3u);
    EXPECT_EQ(EffectCount("Avtar_Change_SFX.mp3"), 1u);
    EXPECT_TRUE(view->Player_Avatar->isVisible());
    EXPECT_FLOAT_EQ(view->Character_Layer->getScale(), 0.18f);
}

TEST_F(ResultTest, HomeEndsTheGuidedGameForGoodAndReturnsToTheLevels) {
    Submit(1, false, 2);  // a loss: home comes without rewards
    ASSERT_TRUE(RunUntil([&] { return view->Home_Button->isVisible(); }));
    // Reaching the result does not finish the guide; the flag is still unset until home is tapped.
    EXPECT_FALSE(h.store().getBool(key::First_Time_Hint));
    TapNode(view->Home_Button);
    EXPECT_TRUE(h.store().getBool(key::First_Time_Hint));
    EXPECT_FALSE(Icon_Show_true);
    // A second tap while the button pulses does nothing more.
    TapNode(view->Home_Button);
    Advance(0.3);
    EXPECT_EQ(h.runningSceneName(), "LevelScreen");
    Advance(1.5);
    const auto& history = h.sceneHistory();
    // The running scene's name would look the same after a second switch to the levels, so the
    // history is counted instead.
    EXPECT_EQ(std::count(history.begin(), history.end(), "LevelScreen"), 1);
    // Reading through a reopened store shows that the flag was saved and not merely held in
    // memory.
    h.reopenStore();
    EXPECT_TRUE(h.store().getBool(key::First_Time_Hint));
}
