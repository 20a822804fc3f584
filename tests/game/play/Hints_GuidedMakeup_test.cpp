// The guided first game's makeup steps: from the phase switch to the lips painted and the
// preview offered. Each step enables only the control the hand points at next.
#include <set>

#include "effects/Hand_Indication.h"
#include "harness/game/MakeupTest.h"

namespace {

using eng::Vec2;
using Controls = std::set<std::string>;

}  // namespace

class GuidedMakeupTest : public MakeupTest {
protected:
    // Every panel control that takes taps now, by name.
    Controls Enabled() const {
        Controls on;
        auto add = [&](const eng::Widget* w, const std::string& name) {
            if (w->isEnabled()) on.insert(name);
        };
        add(view->Makeup_Strip, "makeup strip");
        add(view->Makeup_Side_Strip, "makeup side strip");
        add(view->Dress_Strip, "dress strip");
        add(view->Dress_Side_Strip, "dress side strip");
        for (int i = 0; i <= Makeup_Dressup_View::kLastItem; ++i) {
            add(view->Makeup_Slot[i], "makeup slot " + std::to_string(i));
            add(view->Dress_Slot[i], "dress slot " + std::to_string(i));
        }
        for (int c = 1; c <= Makeup_Dressup_View::kMakeupCategories; ++c)
            add(view->Makeup_Category_Button[c], "makeup category " + std::to_string(c));
        for (int d = 1; d <= Makeup_Dressup_View::kDressCategories; ++d)
            add(view->Dress_Category_Button[d], "dress category " + std::to_string(d));
        return on;
    }
    // What a step newly enabled.
    static Controls Added(const Controls& before, const Controls& after) {
        Controls added;
        for (const auto& name : after)
            if (!before.count(name)) added.insert(name);
        return added;
    }
    static Controls MakeupItems() {
        Controls c{"makeup strip"};
        for (int i = 0; i <= Makeup_Dressup_View::kLastItem; ++i)
            c.insert("makeup slot " + std::to_string(i));
        return c;
    }

    // The guided game's dress-up steps: the hint button, an item, category 3, an item of it.
    void ThroughTheDressUpSteps() {
        Open(1, false);
        TapNode(view->Hint_Dress_Button);
        h.advance(1.0);
        TapNode(view->Dress_Slot[2]);
        h.advance(1.0);
        TapNode(view->Dress_Category_Button[3]);
        h.advance(1.5);
        TapNode(view->Dress_Slot[2]);
        h.advance(1.0);
        ASSERT_EQ(view->Background->getTag(), 1) << "the phase button is next";
    }
};

TEST_F(GuidedMakeupTest, TheMakeupStepsComeInOrderEachEnablingOnlyItsControl) {
    ThroughTheDressUpSteps();
    ASSERT_NE(MDV_Hand, nullptr);
    Controls before = Enabled();

    // Stage 7: the phase button. The makeup items answer; the scene's own sprites wait.
    TapNode(view->Phase_Button);
    EXPECT_TRUE(view->Makeup_Phase);
    EXPECT_EQ(view->Background->getTag(), 2);
    EXPECT_EQ(Added(before, Enabled()), MakeupItems());
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Hint_Shade->getOpacity(), 0) << "the shade fades in later";
    h.advance(2.0);
    EXPECT_EQ(view->Hint_Shade->getOpacity(), 255);
    EXPECT_EQ(view->Makeup_Bottom_Panel->getName(), "IN");
    TapNode(view->Phase_Button);
    h.advance(0.2);
    EXPECT_TRUE(view->Makeup_Phase) << "the phase button waits for its step";
    EXPECT_FLOAT_EQ(MDV_Hand->hand->getRotation(), 45.f) << "the hand swipes along the strip";

    // Stage 8: a hair item. The lips category button is next, and only it.
    before = Enabled();
    ChooseItem(3);
    EXPECT_EQ(view->Part_Sprite[9]->getTextureFile(), "MV_Hair_3.png");
    EXPECT_EQ(Added(before, Enabled()), (Controls{"makeup side strip", "makeup category 2"}));
    EXPECT_FALSE(view->Makeup_Category_Button[4]->isEnabled());
    EXPECT_FALSE(view->Hint_Shade->isVisible());
    EXPECT_EQ(MDV_Hand->hand->getPosition(), Vec2(575, 872));
    EXPECT_EQ(MDV_Hand->hand->getOpacity(), 255);

    // Stage 9: the lips category. The shade and the swipe along the strip again.
    before = Enabled();
    ChooseCategory(2);
    EXPECT_EQ(view->Makeup_Category, 2);
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    EXPECT_EQ(Added(before, Enabled()), Controls{});
    EXPECT_FLOAT_EQ(MDV_Hand->hand->getRotation(), 45.f);

    // Stage 10: a lips item. The face shows through the shade, the outline blinks, the hand
    // slides from the tray to the lips; the scene takes taps again for the tool.
    before = Enabled();
    ChooseItem(3);
    EXPECT_EQ(view->Background->getTag(), 3);
    EXPECT_EQ(view->Hint_Shade->getTextureFile(), "MDV_Face_Black_Clip.png");
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    EXPECT_TRUE(view->Lips_Line_Hint->isRunningAction());
    EXPECT_EQ(view->Lips_Line_Hint->getTextureFile(), "MDV_Lips_Line_Indication.png");
    EXPECT_EQ(view->Tool_Tray->getName(), "IN");
    EXPECT_FLOAT_EQ(MDV_Hand->hand->getRotation(), -50.f);
    EXPECT_EQ(Added(before, Enabled()), Controls{});
    TapNode(view->Phase_Button);
    h.advance(0.2);
    EXPECT_TRUE(view->Makeup_Phase) << "no switching away from the lips";

    // Stage 11: painting starts; the outline goes.
    PickUpTool();
    ASSERT_TRUE(view->Tool_Held);
    PaintThrough({Area(1) + Vec2(0, -20), Area(1), Area(2)});
    EXPECT_TRUE(view->Canvas_Dirty);
    EXPECT_FALSE(view->Lips_Line_Hint->isVisible());
    EXPECT_FALSE(view->Lips_Line_Hint->isRunningAction());

    // Stage 12: letting go on paint. The shade goes, the preview is offered and pointed at.
    LetGo();
    EXPECT_FALSE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Hint_Shade->getTextureFile(), "Black_Screen.png");
    EXPECT_TRUE(view->Preview_Button->isVisible());
    EXPECT_EQ(view->Preview_Button->getOpacity(), 255);
    h.advance(0.5);
    const Vec2 preview = view->Preview_Button->getPosition();
    EXPECT_EQ(MDV_Hand->hand->getPosition(), Vec2(preview.x, preview.y + Device_Height));
    EXPECT_FLOAT_EQ(MDV_Hand->hand->getRotation(), -45.f);
    EXPECT_EQ(MDV_Hand->hand->getOpacity(), 255);
}

TEST_F(GuidedMakeupTest, TheGuidedGameShowsNoPaintingHint) {
    ThroughTheDressUpSteps();
    TapNode(view->Phase_Button);
    h.advance(2.0);
    ChooseItem(3);
    ChooseCategory(2);
    ChooseItem(3);
    EXPECT_NE(view->Hint_Shade->getTextureFile(), "MDV_Face_Black_Clip_1.png");
    EXPECT_FALSE(h.store().contains(firstTimeHintKey(2)));
}
