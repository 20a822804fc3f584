// The phase flow: switching between dress-up and makeup (both ways, any number of times), the
// refusal while panels still slide, picking the tool up and letting it go however the touch
// ends.
#include "harness/game/MakeupTest.h"

namespace {

using eng::Vec2;

constexpr Vec2 kSideIn{580, 700}, kSideOut{1080, 700};
constexpr Vec2 kBottomIn{320, 60}, kBottomOut{320, -440};

bool Near(Vec2 a, Vec2 b, float tol = 0.01f) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
}

}  // namespace

class PhaseFlowTest : public MakeupTest {
protected:
    // Both pairs of panels where the phase says, named and shown accordingly.
    void ExpectPanelsOf(bool makeup) {
        const struct {
            const char* name;
            eng::Sprite* panel;
            bool in;
            Vec2 inAt, outAt;
        } panels[] = {
            {"makeup side", view->Makeup_Side_Panel, makeup, kSideIn, kSideOut},
            {"makeup bottom", view->Makeup_Bottom_Panel, makeup, kBottomIn, kBottomOut},
            {"dress side", view->Dress_Side_Panel, !makeup, kSideIn, kSideOut},
            {"dress bottom", view->Dress_Bottom_Panel, !makeup, kBottomIn, kBottomOut},
        };
        for (const auto& p : panels) {
            SCOPED_TRACE(p.name);
            EXPECT_FALSE(p.panel->isRunningAction());
            EXPECT_EQ(p.panel->getName(), p.in ? "IN" : "OUT");
            EXPECT_EQ(p.panel->isVisible(), p.in);
            EXPECT_TRUE(Near(p.panel->getPosition(), p.in ? p.inAt : p.outAt, 0.5f))
                << p.panel->getPositionX() << ", " << p.panel->getPositionY();
        }
    }
};

TEST_F(PhaseFlowTest, SwitchingTwiceReturnsToDressUpWithTheCategoriesReset) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        const int firstDress = level == 2 ? 2 : 1;
        OpenMakeup(level);
        ExpectPanelsOf(false);

        SwitchPhase();
        EXPECT_TRUE(view->Makeup_Phase);
        ExpectPanelsOf(true);
        EXPECT_EQ(view->Character_Layer->getName(), "IN");
        EXPECT_FLOAT_EQ(view->Character_Layer->getScale(), 1.f);
        EXPECT_EQ(view->Character_Layer->getPosition(), Vec2(0, 0));
        EXPECT_EQ(view->Phase_Button->getTextureFile(), "MV_Dress.png");
        EXPECT_EQ(view->Makeup_Category, 1);
        EXPECT_EQ(view->Last_Makeup_Category, 1);
        EXPECT_EQ(view->Makeup_Bottom_Panel->getName(), "IN");

        // Move on to another makeup category, then back to dress-up.
        ChooseCategory(2);
        ChooseItem(3);
        ASSERT_EQ(view->Makeup_Category, 2);
        ASSERT_EQ(view->Tool_Tray->getName(), "IN");
        SwitchPhase();
        EXPECT_FALSE(view->Makeup_Phase);
        ExpectPanelsOf(false);
        EXPECT_EQ(view->Character_Layer->getName(), "OUT");
        EXPECT_FLOAT_EQ(view->Character_Layer->getScale(), 0.23f);
        EXPECT_EQ(view->Character_Layer->getPosition(), Vec2(3, 400));
        EXPECT_EQ(view->Phase_Button->getTextureFile(), "MV_Makeup.png");
        EXPECT_EQ(view->Makeup_Category, 1);
        EXPECT_EQ(view->Dress_Category, firstDress);
        EXPECT_EQ(view->Last_Dress_Category, firstDress);
        EXPECT_EQ(view->Tool_Tray->getName(), "OUT");
        EXPECT_FALSE(view->Tool_Tray->isVisible());
        EXPECT_EQ(view->Tool_Tray->getPosition(), Vec2(-454, 316));
        // The phase button is back where it was.
        EXPECT_TRUE(Near(view->Phase_Button->getPosition(), {580, 230}, 0.5f));

        // And into makeup again: the strip opens on the first category.
        SwitchPhase();
        EXPECT_TRUE(view->Makeup_Phase);
        ExpectPanelsOf(true);
        EXPECT_EQ(view->Makeup_Category, 1);
        EXPECT_EQ(view->Makeup_Item_Image[1]->getTextureFile(), "MV_Hair_Thumb_1.png");
    }
}

TEST_F(PhaseFlowTest, SwitchingCommitsAPaintingInProgress) {
    OpenMakeup();
    Prepare(2, 4);
    PickUpTool();
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    LetGo();
    ASSERT_TRUE(view->Canvas_Dirty);
    SwitchPhase();
    EXPECT_FALSE(view->Canvas_Dirty);
    EXPECT_EQ(view->Part_Sprite[5]->getTextureFile(), "MV_Lips_4.png");
    // The far view shows the part pictures, not the canvas.
    EXPECT_FALSE(view->Paint_Canvas->isVisible());
    EXPECT_TRUE(view->Part_Sprite[5]->isVisible());
}

TEST_F(PhaseFlowTest, APhaseOrPreviewTapWhileAPanelStillSlidesDoesNothing) {
    OpenMakeup();
    SwitchPhase();
    ChooseCategory(2);
    ChooseItem(3);
    // Five categories used, so the preview button answers.
    for (int c : {1, 2, 3, 4, 5}) view->Makeup_Used[c] = true;
    view->previewCheck();
    ASSERT_EQ(view->Preview_Button->getOpacity(), 255);

    const struct {
        const char* name;
        eng::Node* button;
    } taps[] = {{"phase", view->Phase_Button}, {"preview", view->Preview_Button}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.name);
        // A new category: the strip slides out and back in with it over a second.
        TapNode(view->Makeup_Category_Button[view->Makeup_Category == 3 ? 4 : 3]);
        h.advance(0.65);  // the tray is out, the strip is sliding back in
        ASSERT_TRUE(view->Makeup_Bottom_Panel->isRunningAction());
        TapNode(tap.button);
        EXPECT_TRUE(view->Makeup_Phase);
        EXPECT_EQ(view->Preview_Button->getTag(), -1) << "no preview";
        h.advance(3.0);
        ExpectPanelsOf(true);
        EXPECT_EQ(view->Character_Layer->getName(), "IN");
    }
    // Once everything is still the phase button answers again.
    SwitchPhase();
    EXPECT_FALSE(view->Makeup_Phase);
    ExpectPanelsOf(false);
}

TEST_F(PhaseFlowTest, PickingTheToolUpPutsItsTipAboveTheFinger) {
    const struct {
        int category, item;
        Vec2 offset;
    } cases[] = {
        {2, 3, {35, -120}}, {4, 2, {35, -120}}, {5, 3, {35, -120}}, {6, 2, {40, -100}}, {7, 4, {100, -130}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        OpenMakeup();
        Prepare(c.category, c.item);
        const Vec2 finger = TrayCentre() + Vec2(-20, 10);
        h.press(finger);
        ASSERT_TRUE(view->Tool_Held);
        const Vec2 trayPoint = view->Tool_Tray->convertToNodeSpace(finger);
        EXPECT_TRUE(Near(view->Tool_Sprite->getPosition(), trayPoint + c.offset + Vec2(0, 200), 0.01f));
        EXPECT_FLOAT_EQ(view->Tool_Sprite->getRotation(), -25.f);
        EXPECT_FLOAT_EQ(view->Tool_Sprite->getScale(), 1.f);
        EXPECT_FALSE(view->Tool_Sprite->isRunningAction()) << "the pulse stops while held";
        h.release(finger);
    }
}

// However the touch that holds the tool ends, the tool goes back and the scene takes taps again.
TEST_F(PhaseFlowTest, AHeldToolIsReleasedWhenItsTouchEndsOrIsCancelled) {
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"lifted", [this] { LetGo(); }},
        {"cancelled", [this] { h.cancelTouch(0); }},
        {"input switched off under the finger",
         [this] {
             view->Touch_Duration(0.5f);
             LetGo();
         }},
        {"a second finger",
         [this] {
             h.tap({320, 900}, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMakeup();
        Prepare(2, 3);
        PickUpTool();
        PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
        ASSERT_TRUE(view->Tool_Held);
        c.end();
        EXPECT_FALSE(view->Tool_Held);
        h.advance(0.6);
        const eng::Size tray = view->Tool_Tray->getContentSize();
        EXPECT_TRUE(Near(view->Tool_Sprite->getPosition(), {tray.width / 2, tray.height / 2}, 0.01f));
        EXPECT_FLOAT_EQ(view->Tool_Sprite->getRotation(), 0.f);
        EXPECT_TRUE(view->Tool_Sprite->isRunningAction()) << "pulsing on the tray";
        // The first finger, if still down, neither paints nor drops anything.
        h.release(FingerFor(Area(2)));
        // Not locked: the phase button answers.
        SwitchPhase();
        EXPECT_FALSE(view->Makeup_Phase);
    }
}

TEST_F(PhaseFlowTest, LettingGoInAPictureSwapCategoryEndsTheHoldWithoutSendingTheToolBack) {
    OpenMakeup();
    Prepare(2, 3);
    PickUpTool();
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    // A second finger taps the hair category while the first holds the tool.
    const Vec2 hair = eng::test::Harness::worldCentre(view->Makeup_Category_Button[1]);
    h.tap(hair, 1);
    ASSERT_EQ(view->Makeup_Category, 1);
    h.advance(0.6);
    const Vec2 toolAt = view->Tool_Sprite->getPosition();
    LetGo();
    EXPECT_FALSE(view->Tool_Held);
    h.advance(0.3);
    EXPECT_EQ(view->Tool_Sprite->getPosition(), toolAt) << "the tool is not sent back";
    // Input is not stuck: the lips category brings the tray and its tool back, on the tray.
    h.advance(1.0);
    ChooseCategory(2);
    ChooseItem(5);
    EXPECT_EQ(view->Tool_Tray->getName(), "IN");
    const eng::Size tray = view->Tool_Tray->getContentSize();
    EXPECT_TRUE(Near(view->Tool_Sprite->getPosition(), {tray.width / 2, tray.height / 2}, 0.01f));
    EXPECT_EQ(view->Tool_Sprite->getTextureFile(), "MV_Lipstick_Move_5.png");
}
