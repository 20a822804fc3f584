// The painting hints after the guided game: the first time a painted category's tray comes in,
// a shade, the dotted outline of the area and the hand sliding to it; once per category per
// installation, remembered by a saved float that must read exactly 1.0.
#include "effects/Hand_Indication.h"
#include "harness/game/MakeupTest.h"

namespace {

using eng::Vec2;

// One row per category that shows a hint. Choosing item brings the tray in, and handTo is where
// the hand must be 0.9 seconds later.
struct Outline {
    int category, item;
    const char* picture;
    int part;  // the outline sits on this part's overlay
    float scale;
    Vec2 handTo;
};

// Rows 5 and 6 share picture, part and scale, so handTo alone tells them apart: {221, 580} against
// {239, 639}.
const Outline kOutlines[] = {
    {4, 2, "Blush_Dotline.png", 8, 0.85f, {223, 492}},
    {5, 3, "Eyelash_Dotline.png", 6, 0.85f, {221, 580}},
    {6, 2, "Eyelash_Dotline.png", 6, 0.85f, {239, 639}},
    {7, 4, "Eyebrow_Dotline.png", 4, 1.f, {216, 679}},
};

}  // namespace

class PaintingHintTest : public MakeupTest {
protected:
    // A visible shade proves nothing by itself, because the same node also carries
    // Black_Screen.png and the guided game's own cut-out. The picture and the outline must match
    // too. Once painting starts this turns false although the shade is still up.
    bool HintShowing() const {
        return view->Hint_Shade->isVisible() &&
               view->Hint_Shade->getTextureFile() == "MDV_Face_Black_Clip_1.png" &&
               view->Lips_Line_Hint->isVisible();
    }
    float Stored(int c) { return h.store().getFloat(firstTimeHintKey(c)); }
};

TEST_F(PaintingHintTest, EachPaintedCategoryShowsItsOutlineAndTheHandGoesThere) {
    for (const Outline& o : kOutlines) {
        SCOPED_TRACE(o.category);
        OpenMakeup();
        Prepare(o.category, o.item);
        ASSERT_EQ(view->Tool_Tray->getName(), "IN");
        EXPECT_TRUE(HintShowing());
        EXPECT_EQ(view->Lips_Line_Hint->getTextureFile(), o.picture);
        // Compared with the overlay's live position, not a constant, so the outline has to follow
        // the part if it is moved.
        EXPECT_EQ(view->Lips_Line_Hint->getPosition(), view->Part_Overlay[o.part]->getPosition());
        EXPECT_FLOAT_EQ(view->Lips_Line_Hint->getScale(), o.scale);
        EXPECT_TRUE(view->Lips_Line_Hint->isRunningAction()) << "blinking";
        // The key already reads 1 while the hint is still up: showing it is what counts, not
        // painting.
        EXPECT_FLOAT_EQ(Stored(o.category), 1.f);
        // The hand slides from the tray to the area, pointing left.
        ASSERT_NE(MDV_Hand, nullptr);
        EXPECT_FLOAT_EQ(MDV_Hand->hand->getRotation(), -50.f);
        EXPECT_FLOAT_EQ(MDV_Hand->hand->getScale(), 0.7f);
        h.advance(0.9);
        EXPECT_EQ(MDV_Hand->hand->getPosition(), o.handTo);
        EXPECT_GT(MDV_Hand->hand->getOpacity(), 0);
    }
}

// The rows at 0.5 and 2.0 pin down exact equality. A check for nonzero would suppress the hint at
// 0.5, and a check for at least 1 would suppress it at 2.0.
TEST_F(PaintingHintTest, AHintShowsOncePerInstallationUnlessItsStoredValueIsNotExactlyOne) {
    const struct {
        const char* name;
        bool stored;
        float value;
        bool shows;
    } cases[] = {
        {"never shown", false, 0.f, true},
        {"0.5 stored", true, 0.5f, true},
        {"2.0 stored", true, 2.f, true},
        {"1.0 stored", true, 1.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMakeup(
            1, 300, [](int, int) { return true; },
            [&](eng::KeyValueStore& store) {
                // The row without a stored value removes the key, so its value field is not used.
                if (c.stored)
                    store.setFloat(firstTimeHintKey(4), c.value);
                else
                    store.remove(firstTimeHintKey(4));
            });
        Prepare(4, 2);
        EXPECT_EQ(HintShowing(), c.shows);
        EXPECT_FLOAT_EQ(Stored(4), 1.f);
        // Back to the blush later in the same game: no hint.
        ChooseCategory(5);
        // Leaving for category 5 sends the tray out, so item 3 brings it in afresh and a second
        // hint would have its chance here.
        ChooseCategory(4);
        ChooseItem(3);
        EXPECT_FALSE(HintShowing());
    }
}

// The key is removed first, so the 1 read at the end was written in this game. In the guided game
// the same key stays absent.
TEST_F(PaintingHintTest, TheLipsShowNoHintButTheirKeyIsWritten) {
    OpenMakeup(
        1, 300, [](int, int) { return true; },
        [](eng::KeyValueStore& store) { store.remove(firstTimeHintKey(2)); });
    Prepare(2, 3);
    EXPECT_FALSE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Hint_Shade->getTextureFile(), "Black_Screen.png");
    EXPECT_FALSE(view->Lips_Line_Hint->isVisible());
    EXPECT_FALSE(view->Lips_Line_Hint->isRunningAction());
    EXPECT_FLOAT_EQ(Stored(2), 1.f);
}

TEST_F(PaintingHintTest, PaintingEndsTheOutlineAndLettingGoOnPaintEndsTheShade) {
    OpenMakeup();
    Prepare(7, 4);
    ASSERT_TRUE(HintShowing());
    PickUpTool();
    EXPECT_FALSE(MDV_Hand->hand->isRunningAction()) << "the pick-up's tap feedback hides the hand";
    // The stroke starts 20 units off the first area, so the move into it has a length and can draw
    // stamps.
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    EXPECT_FALSE(view->Lips_Line_Hint->isVisible());
    EXPECT_FALSE(view->Lips_Line_Hint->isRunningAction());
    EXPECT_TRUE(view->Hint_Shade->isVisible());
    LetGo();
    EXPECT_FALSE(view->Hint_Shade->isVisible());
    EXPECT_EQ(view->Hint_Shade->getTextureFile(), "Black_Screen.png");
}

TEST_F(PaintingHintTest, AHintEndsWhenItsTrayGoesOutWithoutPainting) {
    const struct {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"another category", [this] { ChooseCategory(5); }},
        {"another item's picture swap", [this] { ChooseCategory(1); }},
        {"the phase switch", [this] { SwitchPhase(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the key again because the case before left 1 in it. Without that, the
        // second case would show no hint and stop at the assertion below.
        OpenMakeup(
            1, 300, [](int, int) { return true; },
            [](eng::KeyValueStore& store) { store.remove(firstTimeHintKey(4)); });
        Prepare(4, 2);
        ASSERT_TRUE(HintShowing());
        c.leave();
        EXPECT_EQ(view->Tool_Tray->getName(), "OUT");
        EXPECT_FALSE(view->Hint_Shade->isVisible());
        // The picture is put back as well as hidden, since other steps show this same node with a
        // plain shade.
        EXPECT_EQ(view->Hint_Shade->getTextureFile(), "Black_Screen.png");
        EXPECT_FALSE(view->Lips_Line_Hint->isVisible());
        EXPECT_FALSE(view->Lips_Line_Hint->isRunningAction());
    }
}
