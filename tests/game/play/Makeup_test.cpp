// Makeup on the model: picture swaps with their bursts, the tool's stamps along a stroke, the
// snapshot and reveal of a painting, committing it, and painting on every screen shape.
#include "engine/scene/Particles.h"
#include "harness/game/MakeupTest.h"

namespace {

using eng::Vec2;

bool Near(Vec2 a, Vec2 b, float tol = 0.01f) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
}

// Emitters of a particle file attached to the scene, with their positions.
std::vector<eng::Particles*> Bursts(const eng::test::Harness& h, const std::string& file) {
    std::vector<eng::Particles*> out;
    for (auto* p : h.findAll<eng::Particles>())
        if (p->getFile() == file) out.push_back(p);
    return out;
}

size_t Sparkles(const eng::test::Harness& h) {
    size_t n = 0;
    for (const auto& e : h.effectsPlayed()) n += e.rfind("Sparkle_", 0) == 0;
    return n;
}

}  // namespace

// --- picture swaps and bursts ----------------------------------------------------------------

TEST_F(MakeupTest, HairSwapsFrontAndBackWithOneBurst) {
    OpenMakeup();
    SwitchPhase();
    const size_t sparklesBefore = Sparkles(h);
    ChooseItem(4);
    EXPECT_EQ(view->Part_Sprite[9]->getTextureFile(), "MV_Hair_4.png");
    EXPECT_EQ(view->Part_Overlay[9]->getTextureFile(), "MV_Hair_4.png");
    EXPECT_TRUE(view->Part_Overlay[9]->isVisible());
    EXPECT_EQ(view->Part_Overlay[9]->getTag(), 1);
    EXPECT_EQ(view->Hair_Back->getTextureFile(), "MV_Hair_Back_4.png");
    EXPECT_TRUE(view->Makeup_Used[1]);
    const auto bursts = Bursts(h, view->Particle_File[1]);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(346, 928));
    EXPECT_EQ(Sparkles(h) - sparklesBefore, 1u);
    // No tray for a picture swap.
    EXPECT_EQ(view->Tool_Tray->getName(), "OUT");
}

TEST_F(MakeupTest, EachCategoryBurstsItsSparklesWhereItsMakeupIs) {
    struct Case {
        int category, item;
        int particle;  // index into Particle_File
        float scale;
        std::vector<Vec2> at;  // empty: at the lips overlay
    };
    const Case cases[] = {
        {3, 5, 7, 0.6f, {{223, 600}, {428, 605}}}, {2, 3, 8, 0.45f, {}},
        {4, 2, 9, 0.6f, {{210, 486}, {439, 475}}}, {5, 3, 9, 0.7f, {{226, 631}, {435, 631}}},
        {6, 2, 9, 0.7f, {{226, 631}, {435, 631}}}, {7, 4, 4, 0.45f, {{211, 685}, {430, 685}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        OpenMakeup();
        Prepare(c.category, c.item);
        if (c.category != 1 && c.category != 3) {
            // A painted category bursts when its painting is committed.
            EXPECT_TRUE(Bursts(h, view->Particle_File[c.particle]).empty());
            PickUpTool();
            PaintThrough({Area(1) + Vec2(0, -10), Area(1)});
            LetGo();
            ChooseCategory(1);
        }
        const auto bursts = Bursts(h, view->Particle_File[c.particle]);
        const std::vector<Vec2> at =
            c.at.empty() ? std::vector<Vec2>{view->Part_Overlay[5]->getPosition()} : c.at;
        ASSERT_EQ(bursts.size(), at.size());
        for (size_t k = 0; k < at.size(); ++k) {
            EXPECT_EQ(bursts[k]->getPosition(), at[k]);
            EXPECT_FLOAT_EQ(bursts[k]->getScaleX(), c.scale);
            EXPECT_EQ(bursts[k]->getLocalZOrder(), 9);
        }
        EXPECT_TRUE(view->Makeup_Used[c.category]);
    }
}

// --- the tool's stroke -------------------------------------------------------------------------

class StrokeTest : public MakeupTest {
protected:
    // Lips item 3 chosen, the tool held and a painting under way at the first lips area.
    void StartPainting(int category = 2, int item = 3) {
        OpenMakeup();
        Prepare(category, item);
        PickUpTool();
        PaintThrough({Area(1) + Vec2(-20, 0), Area(1)});
        ASSERT_TRUE(view->Canvas_Dirty);
    }
    // Moves the finger by `by` (design units, horizontal moves keep their length in the scene);
    // returns how many stamps that move drew into the canvas.
    size_t MoveBy(Vec2 by) {
        const size_t before = view->Paint_Canvas->drawCount();
        h.move(FingerFor(view->Touch_Point + kTip + by));
        return view->Paint_Canvas->drawCount() - before;
    }
};

TEST_F(StrokeTest, OneStampPerWholePointAndNothingForAPointOrLess) {
    struct Case {
        float move;
        size_t stamps;
    };
    const Case cases[] = {{0.f, 0}, {0.5f, 0}, {1.f, 0}, {1.5f, 1}, {7.9f, 7}, {50.f, 50}, {-50.f, 50}};
    StartPainting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(MoveBy({c.move, 0}), c.stamps);
        if (c.stamps) {
            EXPECT_EQ(view->Stroke_Stamps.size(), c.stamps);
        }
    }
}

TEST_F(StrokeTest, StampsRunBackFromTheNewTipWithTheirOffsetScaleAndEraseBlend) {
    struct Case {
        int category, item;
        Vec2 scale;
    };
    const Case cases[] = {{2, 3, {1.f, 1.13f}},
                          {4, 2, {1.f, 1.f}},
                          {5, 3, {1.f, 1.f}},
                          {6, 2, {0.6f, 0.6f}},
                          {7, 4, {0.6f, 0.6f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        StartPainting(c.category, c.item);
        const Vec2 from = view->Touch_Point + kTip;
        ASSERT_EQ(MoveBy({20, 0}), 20u);
        const Vec2 to = view->Touch_Point + kTip;
        ASSERT_EQ(view->Stroke_Stamps.size(), 20u);
        for (size_t k = 0; k < 20; ++k) {
            const eng::Sprite* stamp = view->Stroke_Stamps[k].get();
            // From the new tip back toward the previous one, one point apart.
            EXPECT_TRUE(
                Near(stamp->getPosition(), to + (from - to) * (float(k) / 20.f) + Vec2(-5, 15), 0.05f))
                << "stamp " << k;
            EXPECT_FLOAT_EQ(stamp->getScaleX(), c.scale.x);
            EXPECT_FLOAT_EQ(stamp->getScaleY(), c.scale.y);
            EXPECT_TRUE(stamp->getBlendFunc() == eng::BlendFunc::erase());
            EXPECT_EQ(stamp->getTextureFile(), "Dummy.png");
            EXPECT_EQ(stamp->getParent(), nullptr) << "stamps are drawn, never attached";
        }
    }
}

TEST_F(StrokeTest, TheStampListIsReusedNotReallocatedFromEventToEvent) {
    StartPainting();
    ASSERT_EQ(MoveBy({50, 0}), 50u);
    const auto* storage = view->Stroke_Stamps.data();
    std::vector<const eng::Sprite*> first;
    for (const auto& s : view->Stroke_Stamps) first.push_back(s.get());

    ASSERT_EQ(MoveBy({-20, 0}), 20u);
    EXPECT_EQ(view->Stroke_Stamps.data(), storage);
    for (size_t k = 0; k < 20; ++k) EXPECT_EQ(view->Stroke_Stamps[k].get(), first[k]);
    ASSERT_EQ(MoveBy({45, 0}), 45u);
    EXPECT_EQ(view->Stroke_Stamps.data(), storage) << "the list keeps the room of the largest move";
}

TEST_F(StrokeTest, OneSnapshotPerPaintingWhateverAreasTheToolTouches) {
    StartPainting();
    EXPECT_EQ(view->snapshotCount, 1);
    EXPECT_EQ(TouchedAreas(), 1);
    PaintThrough({Area(2), Area(3), Area(4), Area(2)});
    EXPECT_EQ(view->snapshotCount, 1) << "further areas are only tagged";
    EXPECT_EQ(TouchedAreas(), 4);
    // The new lips under the canvas where the lips are, the old ones in the snapshot.
    EXPECT_TRUE(view->Paint_Canvas->isVisible());
    EXPECT_TRUE(view->Reveal_Sprite->isVisible());
    EXPECT_EQ(view->Reveal_Sprite->getTextureFile(), "MV_Lips_3.png");
    EXPECT_EQ(view->Reveal_Sprite->getPosition(), view->Part_Position[5]);
    EXPECT_FALSE(view->Reveal_Lash_Sprite->isVisible());
    EXPECT_FALSE(view->Part_Overlay[5]->isVisible());
    EXPECT_TRUE(view->Part_Overlay[3]->isVisible()) << "the other makeup stays above the canvas";
    EXPECT_EQ(view->Part_Sprite[5]->getTextureFile(), "MV_Lips_0.png") << "not committed yet";
    LetGo();

    // Committing: the part takes the picture, the canvas is emptied, the next painting
    // snapshots again.
    ChooseCategory(4);
    EXPECT_FALSE(view->Canvas_Dirty);
    EXPECT_EQ(view->Part_Sprite[5]->getTextureFile(), "MV_Lips_3.png");
    EXPECT_EQ(view->Part_Overlay[5]->getTextureFile(), "MV_Lips_3.png");
    EXPECT_EQ(view->Part_Overlay[5]->getTag(), 1);
    EXPECT_TRUE(view->Makeup_Used[2]);
    ChooseItem(2);
    PickUpTool();
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    EXPECT_EQ(view->snapshotCount, 2);
}

TEST_F(StrokeTest, TheStrokeThatStartsAPaintingIsDrawnOverTheSnapshot) {
    OpenMakeup();
    Prepare(2, 3);
    PickUpTool();
    h.move(FingerFor(Area(1) + Vec2(-40, 0)));
    ASSERT_EQ(view->snapshotCount, 0);
    const size_t before = view->Paint_Canvas->drawCount();
    h.move(FingerFor(Area(1)));
    ASSERT_EQ(view->snapshotCount, 1);
    // The eye whites, the body and the lips, then the 40 stamps of this very move.
    EXPECT_EQ(view->Paint_Canvas->drawCount() - before, 3u + 40u);
}

TEST_F(MakeupTest, DraggingALockedItemMovesTheToolButNeverSnapshots) {
    // Lips item 2 owned, item 5 not: item 5 is chosen while an ad that never pays is awaited
    // (the coin popup stays up).
    installHostJava({false, 50, HostJavaOptions::Rewarded::Never, 0.f});
    OpenMakeup(1, 300, [](int c, int i) { return !(c == 2 && i == 5); });
    Prepare(2, 2);
    TapNode(view->Makeup_Slot[5]);
    ASSERT_TRUE(view->Coin_Popup->isVisible());
    TapNode(view->Watch_AD_Button);
    h.advance(0.3);
    ASSERT_TRUE(view->Coin_Popup->isVisible());
    ASSERT_EQ(view->Makeup_Selected[2], 5);
    ASSERT_TRUE(view->Makeup_Lock[5]->isVisible());

    PickUpTool();
    ASSERT_TRUE(view->Tool_Held);
    const Vec2 toolAt = view->Tool_Sprite->getPosition();
    const size_t drawn = view->Paint_Canvas->drawCount();
    PaintThrough({Area(1) + Vec2(-20, 0), Area(1), Area(2), Area(3), Area(4)});
    EXPECT_NE(view->Tool_Sprite->getPosition(), toolAt) << "the tool follows the finger";
    EXPECT_GT(view->Paint_Canvas->drawCount(), drawn) << "the empty canvas is erased";
    EXPECT_EQ(view->snapshotCount, 0);
    EXPECT_FALSE(view->Canvas_Dirty);
    EXPECT_EQ(TouchedAreas(), 0);
    EXPECT_TRUE(view->Reveal_Sprite->getTextureFile().empty()) << "nothing revealed";
}

TEST_F(MakeupTest, EyelashAndEyeShadowRevealTogetherAndCommitApart) {
    OpenMakeup();
    // Eye shadow 2 painted and committed (by choosing the eyelash category).
    Prepare(6, 2);
    PickUpTool();
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    LetGo();
    ChooseCategory(5);
    ASSERT_EQ(view->Part_Sprite[7]->getTextureFile(), "MV_EyeShadow_2.png");
    // Eye shadow 4 chosen but never painted; then eyelash 3 painted.
    ChooseCategory(6);
    ChooseItem(4);
    ChooseCategory(5);
    ChooseItem(3);
    PickUpTool();
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    ASSERT_EQ(view->snapshotCount, 2);

    EXPECT_TRUE(view->Reveal_Lash_Sprite->isVisible());
    EXPECT_EQ(view->Reveal_Lash_Sprite->getTextureFile(), "MV_Eyelash_3.png");
    EXPECT_EQ(view->Reveal_Lash_Sprite->getPosition(), view->Part_Position[6]);
    EXPECT_TRUE(view->Reveal_Sprite->isVisible());
    EXPECT_EQ(view->Reveal_Sprite->getTextureFile(), "MV_EyeShadow_4.png");
    EXPECT_EQ(view->Reveal_Sprite->getPosition(), view->Part_Position[7]);
    EXPECT_FALSE(view->Part_Overlay[6]->isVisible());
    EXPECT_FALSE(view->Part_Overlay[7]->isVisible());

    LetGo();
    ChooseCategory(7);
    EXPECT_EQ(view->Part_Sprite[6]->getTextureFile(), "MV_Eyelash_3.png");
    EXPECT_EQ(view->Part_Sprite[7]->getTextureFile(), "MV_EyeShadow_2.png") << "eye shadow keeps its commit";
    EXPECT_TRUE(view->Makeup_Used[5]);
}

TEST_F(MakeupTest, TheFifthUsedCategoryShowsThePreviewButton) {
    OpenMakeup();
    SwitchPhase();
    ChooseItem(3);  // hair
    ChooseCategory(3);
    ChooseItem(2);  // eyeballs
    for (int c : {2, 4}) {
        ChooseCategory(c);
        ChooseItem(2);
        PickUpTool();
        PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
        LetGo();
    }
    ChooseCategory(5);  // commits the blush: four categories used
    EXPECT_NE(view->Preview_Button->getOpacity(), 255);
    ChooseItem(2);
    PickUpTool();
    PaintThrough({Area(1) + Vec2(0, -20), Area(1)});
    LetGo();
    ChooseCategory(1);
    EXPECT_EQ(view->Preview_Button->getOpacity(), 255);
}

// --- every screen shape, with and without the banner -------------------------------------------

struct Shape {
    const char* name;
    eng::Size frame;
    bool banner;
};

class PaintOnEveryShape : public MakeupTest, public ::testing::WithParamInterface<Shape> {
protected:
    PaintOnEveryShape() : MakeupTest(Options()) {}
    static eng::test::HarnessOptions Options() {
        eng::test::HarnessOptions o;
        o.frame = GetParam().frame;
        return o;
    }
};

TEST_P(PaintOnEveryShape, StampsAndHitTestsMeetWhereTheToolIs) {
    installHostJava({!GetParam().banner, 50, HostJavaOptions::Rewarded::Pay, 3.f});
    OpenMakeup();
    const float scaleX = view->getScaleX();
    EXPECT_FLOAT_EQ(scaleX, Max_ScaleX);
    if (GetParam().banner) {
        EXPECT_LT(view->getScaleY(), 1.f) << "the banner squeezes the scene";
    }
    Prepare(2, 3);
    PickUpTool();
    // The finger where the scene shows the point 200 below the first lips area.
    PaintThrough({Area(1) + Vec2(-30, 0), Area(1)});
    EXPECT_EQ(view->snapshotCount, 1);
    EXPECT_EQ(view->Paint_Area[1]->getTag(), 1);
    EXPECT_TRUE(Near(view->Touch_Point + kTip, Area(1), 0.05f));
    ASSERT_FALSE(view->Stroke_Stamps.empty());
    EXPECT_TRUE(Near(view->Stroke_Stamps[0]->getPosition(), Area(1) + Vec2(-5, 15), 0.05f))
        << "the first stamp is where the tip is, in the same space";
    EXPECT_FLOAT_EQ(view->getScaleX(), scaleX) << "the snapshot keeps the scene's x scale";
    h.advance(0.5);
    EXPECT_FLOAT_EQ(view->getScaleX(), scaleX);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PaintOnEveryShape,
    ::testing::Values(Shape{"design", {640, 1136}, false}, Shape{"design_banner", {640, 1136}, true},
                      Shape{"tall", {1080, 2400}, false}, Shape{"tall_banner", {1080, 2400}, true},
                      Shape{"wide", {768, 1024}, false}, Shape{"wide_banner", {768, 1024}, true}),
    [](const auto& shape) { return std::string(shape.param.name); });

TEST_F(MakeupTest, AnItemChosenButNeverPaintedCanBeTappedAgain) {
    OpenMakeup();
    Prepare(2, 3);
    ASSERT_EQ(view->Tool_Tray->getName(), "IN");
    // While its tray is in, the item is on: a second tap does nothing.
    const size_t taps = EffectCount("Button_Scale.mp3");
    ChooseItem(3);
    EXPECT_EQ(EffectCount("Button_Scale.mp3"), taps);
    EXPECT_EQ(view->Tool_Tray->getName(), "IN");
    // Another category takes the tray away unpainted; back on the lips, the same item brings it
    // back.
    ChooseCategory(4);
    ChooseCategory(2);
    ASSERT_EQ(view->Tool_Tray->getName(), "OUT");
    ASSERT_EQ(view->Makeup_Selected[2], 3);
    ChooseItem(3);
    EXPECT_EQ(view->Tool_Tray->getName(), "IN");
    EXPECT_TRUE(view->Tool_Tray->isVisible());
    EXPECT_EQ(view->Tool_Sprite->getTextureFile(), "MV_Lipstick_Move_3.png");
    // A picture swap keeps the plain rule: the hair on is not applied again.
    ChooseCategory(1);
    ChooseItem(view->Makeup_Selected[1]);
    EXPECT_EQ(view->Tool_Tray->getName(), "OUT");
    EXPECT_TRUE(Bursts(h, view->Particle_File[1]).empty());
}
