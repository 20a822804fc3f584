// Frame planning from the draw list alone: which draws are hidden, which are opaque, which are
// cut to the pixels they can change; the shaded-pixel count; telling an unchanged frame.
#include "engine/render/DrawPlan.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/Texture.h"

using namespace eng;

namespace {

// A 640 × 1136 design frame shown on 320 × 568 pixels, so the unit-to-pixel mapping matters.
const FrameArea kArea{320, 568, 640.f, 1136.f};
// Vertex colours below go with this blend, so fading scales all four channels together, as in
// {128, 128, 128, 128}, and not the alpha alone.
constexpr BlendFunc kOver = BlendFunc::alphaPremultiplied();

// Builds a picture by its description alone and uploads no pixels. The opaque rows form a
// half-open range counted from the top, so an opaque picture gets 0..h; for the others the field
// keeps its default unless a test sets it. Draw commands hold the bare pointer, so the returned
// owner must outlive each list that uses it.
std::unique_ptr<Texture> pictureOf(int w, int h, bool opaque) {
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->opaque = opaque;
    if (opaque) t->opaqueRows[0] = 0, t->opaqueRows[1] = h;
    return t;
}

// A quad as the engine builds one (bl, br, tl, tr; v0 the picture's top row), in its own command.
void addRect(DrawList& list, const Texture* tex, Rect r, Color4B color = Color4B::white(),
             BlendFunc blend = kOver, const Rect* clip = nullptr) {
    // Starting a fresh batch for each quad keeps commands in step with addRect calls: the tests
    // read commands[i], modes[i] and boxes[i] as belonging to the i-th rectangle added.
    list.closeBatch();
    const Vec2 c[4] = {{r.getMinX(), r.getMinY()},
                       {r.getMaxX(), r.getMinY()},
                       {r.getMinX(), r.getMaxY()},
                       {r.getMaxX(), r.getMaxY()}};
    list.addQuad(tex, blend, c, 0.f, 0.f, 1.f, 1.f, color, clip);
}

// Puts the commands added so far into one scene. The count is taken at the time of the call, so
// this comes after the scene's last addRect; a command added later belongs to no scene until
// another pass names it.
void onePass(DrawList& list) {
    ScenePass p;
    p.commandCount = static_cast<uint32_t>(list.commands.size());
    list.scenes.push_back(p);
}

// Plans into a fresh FramePlan each time, so nothing from an earlier plan can carry over into the
// one being checked.
FramePlan planOf(const DrawList& list) {
    FramePlan plan;
    planFrame(list, kArea, plan);
    return plan;
}

}  // namespace

// Asks drawsOpaque about one command at a time, with no frame plan involved. A draw counts as
// opaque when the picture, the vertex colour and the blend together leave nothing of what lies
// beneath: straight alpha qualifies at full alpha, since OneMinusSrcAlpha is then 0. The plain
// copy of a picture with transparency is expected to be false even though its Zero factor discards
// what was there.
TEST(DrawPlan, OpaqueOnlyWhereNothingBeneathCanShowThrough) {
    auto opaque = pictureOf(4, 4, true);
    auto clear = pictureOf(4, 4, false);
    // One draw and the answer expected for it; a null tex means a plain coloured quad, which has
    // only its colour to go by.
    struct Case {
        const char* what;
        const Texture* tex;
        Color4B color;
        BlendFunc blend;
        bool opaque;
    };
    const Case cases[] = {
        {"an opaque picture", opaque.get(), Color4B::white(), kOver, true},
        {"a solid colour", nullptr, {10, 20, 30, 255}, kOver, true},
        {"straight alpha at full alpha",
         opaque.get(),
         Color4B::white(),
         {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha},
         true},
        {"a plain copy", clear.get(), Color4B::white(), {BlendFactor::One, BlendFactor::Zero}, false},
        {"a picture with transparency", clear.get(), Color4B::white(), kOver, false},
        {"faded by its vertex colour", opaque.get(), {128, 128, 128, 128}, kOver, false},
        {"additive", opaque.get(), Color4B::white(), BlendFunc::additive(), false},
        {"the erase blend", opaque.get(), Color4B::white(), BlendFunc::erase(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        addRect(list, c.tex, {0, 0, 100, 100}, c.color, c.blend);
        EXPECT_EQ(drawsOpaque(list, list.commands[0]), c.opaque);
    }
}

// Each case lays one draw over the same two: a full-frame background as command 0 and a small
// solid rectangle at x 100..300, y 100..250 as command 1. A draw is hidden only if the opaque part
// above covers it completely, so the lower half (y 0..568) hides the small one while the
// background still shows above it.
TEST(DrawPlan, DrawsWhollyUnderAnOpaqueDrawAboveAreHidden) {
    auto opaque = pictureOf(4, 4, true);
    auto clear = pictureOf(4, 4, false);
    auto banded = pictureOf(4, 100, false);  // rows 20..80 opaque, the rest not
    // With 100 rows over 1136 units, a row is 11.36 units high. The band taken in by a row at each
    // side, 21..79, lies at design y 238.56..897.44.
    banded->opaqueRows[0] = 20, banded->opaqueRows[1] = 80;
    const Rect half{0, 0, 640, 568}, clipBottom{0, 0, 640, 300};
    // The modes expected for the two lower draws; the mode of the draw on top is not checked.
    struct Case {
        const char* what;
        std::function<void(DrawList&)> top;  // drawn over a full-frame draw and a small one
        DrawMode background, small;
    };
    const Case cases[] = {
        {"a full-frame opaque picture",
         [&](DrawList& l) {
             addRect(l, opaque.get(), {0, 0, 640, 1136});
         },
         DrawMode::Hidden, DrawMode::Hidden},
        {"one larger than the frame",
         [&](DrawList& l) {
             addRect(l, opaque.get(), {-50, -50, 800, 1300});
         },
         DrawMode::Hidden, DrawMode::Hidden},
        {"the lower half only", [&](DrawList& l) { addRect(l, opaque.get(), half); }, DrawMode::Opaque,
         DrawMode::Hidden},
        {"a picture with transparency",
         [&](DrawList& l) {
             addRect(l, clear.get(), {0, 0, 640, 1136});
         },
         DrawMode::Opaque, DrawMode::Opaque},
        {"a faded opaque picture",
         [&](DrawList& l) {
             addRect(l, opaque.get(), {0, 0, 640, 1136}, {200, 200, 200, 200});
         },
         DrawMode::Opaque, DrawMode::Opaque},
        {"clipped to the bottom 300 units",
         [&](DrawList& l) {
             addRect(l, opaque.get(), {0, 0, 640, 1136}, Color4B::white(), kOver, &clipBottom);
         },
         DrawMode::Opaque, DrawMode::Hidden},
        {"clipped above the small draw",
         [&](DrawList& l) {
             // The clip leaves y 600..1136, and the small draw ends at y 250, so the opaque
             // picture never reaches it. The clip has to count, not just the quad, which does
             // cover the whole frame.
             const Rect above{0, 600, 640, 536};
             addRect(l, opaque.get(), {0, 0, 640, 1136}, Color4B::white(), kOver, &above);
         },
         DrawMode::Opaque, DrawMode::Opaque},
        {"turned a little",
         [&](DrawList& l) {
             // These corners do enclose the whole frame, yet the edges are not parallel to the
             // axes. The plan takes no cover from such a quad, so both draws beneath stay.
             const Vec2 c[4] = {{-100, -80}, {800, -60}, {-120, 1250}, {780, 1270}};
             l.closeBatch();
             l.addQuad(opaque.get(), kOver, c, 0, 0, 1, 1, Color4B::white(), nullptr);
         },
         DrawMode::Opaque, DrawMode::Opaque},
        {"only its opaque band over the small draw",
         // The band is picture rows 21..79 (one in from each edge): design y 1136 * 0.21 ..
         [&](DrawList& l) {
             // The small draw starts at y 100, well below the band's lower edge at 238.56, so its
             // lower part shows through and it must be kept.
             addRect(l, banded.get(), {0, 0, 640, 1136});
         },
         DrawMode::Opaque, DrawMode::Opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        addRect(list, opaque.get(), {0, 0, 640, 1136});
        addRect(list, nullptr, {100, 100, 200, 150}, {0, 0, 255, 255});
        c.top(list);
        onePass(list);
        const FramePlan plan = planOf(list);
        // There is one mode per command, and the indexing below relies on it.
        ASSERT_EQ(plan.modes.size(), list.commands.size());
        EXPECT_EQ(plan.modes[0], c.background);
        EXPECT_EQ(plan.modes[1], c.small);
    }
    // The band does hide what lies within it.
    DrawList list;
    // This one spans y 400..700, inside the band's 238.56..897.44, so the same picture that failed
    // to hide the small draw above hides it here.
    addRect(list, nullptr, {100, 400, 200, 300}, {0, 0, 255, 255});
    addRect(list, banded.get(), {0, 0, 640, 1136});
    onePass(list);
    EXPECT_EQ(planOf(list).modes[0], DrawMode::Hidden);
}

// Three scenes share one list: command 0 is the paused scene, commands 1 and 2 the outgoing one,
// command 3 the incoming one. The modes are indexed by command across the whole list, not per
// scene, which is why the expectations run from 0 to 3.
TEST(DrawPlan, ATransitionsCompositionHidesWhatTheFrameHeldAndEachSceneIsPlannedAlone) {
    auto opaque = pictureOf(4, 4, true);
    DrawList list;
    // A pushed scene's paused scene beneath, then a transition whose outgoing scene is covered.
    addRect(list, nullptr, {0, 0, 640, 1136}, {255, 0, 0, 255});
    onePass(list);
    // Scenes name their commands by index into the shared list; with one command already there,
    // first is 1, so the outgoing scene holds 1..2 and the incoming one 3.
    const auto first = static_cast<uint32_t>(list.commands.size());
    addRect(list, nullptr, {10, 10, 100, 100}, {0, 255, 0, 255});
    addRect(list, opaque.get(), {0, 0, 640, 1136});
    ScenePass out;
    out.firstCommand = first;
    out.commandCount = 2;
    out.transition = TransitionKind::FadeUp;  // shows both scenes throughout
    list.scenes.push_back(out);
    addRect(list, nullptr, {10, 10, 100, 100}, {0, 0, 255, 128});
    // Copying the outgoing pass keeps the transition's kind and progress the same in both halves;
    // only the command range and the incoming flag differ.
    ScenePass in = out;
    in.firstCommand = first + 2;
    in.commandCount = 1;
    in.incoming = true;
    list.scenes.push_back(in);
    const FramePlan plan = planOf(list);
    EXPECT_EQ(plan.modes[0], DrawMode::Hidden) << "the composition covers the frame";
    EXPECT_EQ(plan.modes[1], DrawMode::Hidden) << "under the outgoing scene's own opaque picture";
    EXPECT_EQ(plan.modes[2], DrawMode::Opaque);
    EXPECT_EQ(plan.modes[3], DrawMode::Blended) << "the incoming scene has its own target";

    // Those that swap the scenes halfway draw only the one they show.
    for (TransitionKind kind : {TransitionKind::Fade, TransitionKind::ZoomFlip, TransitionKind::RotoZoom})
        for (float progress : {0.f, 0.49f, 0.5f, 1.f}) {
            SCOPED_TRACE(std::to_string(int(kind)) + " at " + std::to_string(progress));
            // Both halves of the transition get the same kind and progress, since each pass
            // carries its own copy and transitionShows judges a pass by its own fields. The list
            // is otherwise left alone and planned again.
            for (size_t k : {size_t(1), size_t(2)})
                list.scenes[k].transition = kind, list.scenes[k].progress = progress;
            const FramePlan swapped = planOf(list);
            // The halfway point belongs to the incoming scene: at 0.49 the outgoing one is drawn,
            // at exactly 0.5 it no longer is. The commands of the scene that does not show are
            // expected to be hidden even though nothing in their own scene covers them.
            const bool outShows = progress < 0.5f;
            EXPECT_EQ(swapped.modes[2], outShows ? DrawMode::Opaque : DrawMode::Hidden);
            EXPECT_EQ(swapped.modes[3], outShows ? DrawMode::Hidden : DrawMode::Blended);
            EXPECT_EQ(transitionShows(list.scenes[1]), outShows);
            EXPECT_EQ(transitionShows(list.scenes[2]), !outShows);
        }
}

// Checks the pixel box a draw is cut to when the picture is known to be transparent outside some
// part. Picture rows count from the top and frame pixels from the bottom, so rows 50..150 of 200
// land on pixels 200 - 150 = 50 up to 200 - 50 = 150 before the spare pixel is added on each side.
TEST(DrawPlan, APictureTransparentOutsideAKnownPartIsCutToThePixelsItCanChange) {
    // 100 × 200 picture stored as x 20..60, y 50..150 (top-left origin), drawn over a quarter of
    // the design frame's width and 400 units high from (0, 0): 160 × 200 pixels of the frame.
    auto stored = pictureOf(100, 200, false);
    stored->storeX = 20, stored->storeY = 50, stored->storeW = 40, stored->storeH = 100;
    auto oneTexel = pictureOf(100, 200, false);
    // A stored size of 1 × 1 is a special case: the single texel stands for every texel of the
    // picture, so it must not be read as a picture that is transparent outside one corner.
    oneTexel->storeW = oneTexel->storeH = 1;
    auto emptyCanvas = pictureOf(64, 64, false);
    emptyCanvas->renderTarget = true;
    // A zero width and height says that nothing has been drawn yet, which differs from the
    // negative default width. The first lets the draw be dropped altogether, the second forbids
    // any cut.
    emptyCanvas->drawnBox[2] = emptyCanvas->drawnBox[3] = 0;
    auto paintedCanvas = pictureOf(64, 64, false);
    paintedCanvas->renderTarget = true;
    // The box is x, y, width, height with y from the top: columns 0..32 and rows 32..64. Across
    // 160 pixels, 32/64 gives 80, and one to spare makes 81; upwards, half of 200 gives 100, then
    // 101. The lower edges stay at 0, as the frame ends there.
    paintedCanvas->drawnBox[0] = 0, paintedCanvas->drawnBox[1] = 32, paintedCanvas->drawnBox[2] = 32,
    paintedCanvas->drawnBox[3] = 32;
    auto anyCanvas = pictureOf(64, 64, false);
    anyCanvas->renderTarget = true;  // drawnBox w < 0: drawn anywhere
    // The box is given as x0, y0, x1, y1 in frame pixels from the bottom left, the upper ends
    // exclusive. It is compared only where a cut is expected.
    struct Case {
        const char* what;
        const Texture* tex;
        BlendFunc blend;
        DrawMode mode;
        bool cut;
        PixelBox box;
    };
    const Case cases[] = {
        // x: 20/100 and 60/100 of 160 px, y: rows 50..150 of 200 from the top of 200 px, rounded
        // outwards with a pixel to spare.
        {"a stored part", stored.get(), kOver, DrawMode::Blended, true, {31, 49, 97, 151}},
        {"a stored part, additive",
         stored.get(),
         BlendFunc::additive(),
         DrawMode::Blended,
         true,
         {31, 49, 97, 151}},
        {"a plain copy writes its transparent pixels",
         stored.get(),
         {BlendFactor::One, BlendFactor::Zero},
         DrawMode::Blended,
         false,
         {}},
        {"one texel standing for the whole picture", oneTexel.get(), kOver, DrawMode::Blended, false, {}},
        {"a canvas with nothing drawn", emptyCanvas.get(), kOver, DrawMode::Hidden, false, {}},
        // Canvas rows 32..64 of 64 from the top: the lower half of the 200 px.
        {"a canvas drawn in its lower left",
         paintedCanvas.get(),
         kOver,
         DrawMode::Blended,
         true,
         {0, 0, 81, 101}},
        {"a canvas drawn anywhere", anyCanvas.get(), kOver, DrawMode::Blended, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        addRect(list, c.tex, {0, 0, 320, 400}, Color4B::white(), c.blend);
        onePass(list);
        const FramePlan plan = planOf(list);
        EXPECT_EQ(plan.modes[0], c.mode);
        EXPECT_EQ(plan.cut[0], c.cut);
        if (c.cut) {
            EXPECT_EQ(plan.boxes[0], c.box);
        }
    }
}

// What is left of a rectangle is a single rectangle again only if the cover spans its full width
// or height. The panel does so across the bottom, so the background keeps its mode and just gets a
// smaller box; the button would leave a hole, which one box cannot express.
TEST(DrawPlan, AnOpaqueCoverSpanningADrawTakesItsStripOff) {
    auto opaque = pictureOf(4, 4, true);
    DrawList list;
    addRect(list, opaque.get(), {0, 0, 640, 1136});     // the background
    addRect(list, opaque.get(), {0, 0, 640, 284});      // a panel over the bottom quarter
    addRect(list, opaque.get(), {100, 900, 200, 100});  // a button: spans nothing
    onePass(list);
    const FramePlan plan = planOf(list);
    EXPECT_EQ(plan.modes[0], DrawMode::Opaque);
    ASSERT_TRUE(plan.cut[0]);
    // The bottom 141 of its 142 pixel rows go: the cover is taken in by 1/64 px, the box rounded
    // outwards.
    EXPECT_EQ(plan.boxes[0], (PixelBox{0, 141, 320, 568}));
}

// A picture may be opaque in rectangles rather than in full rows. Either rectangle alone may hide
// a draw that fits inside it; a draw that reaches further is split into pieces around the covered
// middle instead.
TEST(DrawPlan, ACardHidesWhatLiesUnderItsOpaqueRectanglesAndCutsWhatReachesBeyond) {
    // A 40 × 60 card, transparent in 5-texel corners: opaque throughout a wide and a tall
    // rectangle. Drawn over design x 100..500, y 300..900 (pixels 50..250, 150..450).
    auto card = pictureOf(40, 60, false);
    // Each is x, y, width, height in texels. At 5 pixels a texel, the wide one covers pixels x
    // 50..250, y 175..425, and the tall one x 75..225, y 150..450. The second case below, at x
    // 60..240, y 200..250, thus fits only the wide one, and the third, at x 100..200, y 160..440,
    // only the tall one.
    const int wide[4] = {0, 5, 40, 50}, tall[4] = {5, 0, 30, 60};
    std::copy(wide, wide + 4, card->opaqueRects[0]);
    std::copy(tall, tall + 4, card->opaqueRects[1]);
    const Rect at{100, 300, 400, 600};
    // One draw beneath the card and how the card is put over it; the mode and the cut are those
    // expected of the lower draw, command 0.
    struct Case {
        const char* what;
        Rect under;                                // a blended draw beneath the card
        std::function<void(DrawList&)> cardDrawn;  // how the card goes over it
        DrawMode mode;
        bool cut;  // drawn in pieces that leave the card's middle out
    };
    const auto plain = [&](DrawList& l) { addRect(l, card.get(), at); };
    const Case cases[] = {
        {"wholly under the middle", {150, 400, 300, 400}, plain, DrawMode::Hidden, false},
        {"under the wide rectangle, past the tall one", {120, 400, 360, 100}, plain, DrawMode::Hidden, false},
        {"under the tall one, past the wide one", {200, 320, 200, 560}, plain, DrawMode::Hidden, false},
        {"in a corner, where the card is transparent", {100, 300, 40, 40}, plain, DrawMode::Blended, false},
        {"reaching out of the card", {0, 400, 640, 300}, plain, DrawMode::Blended, true},
        {"under a faded card",
         {150, 400, 300, 400},
         [&](DrawList& l) {
             addRect(l, card.get(), at, {255, 255, 255, 230});
         },
         DrawMode::Blended,
         false},
        {"under a card added over it",
         {150, 400, 300, 400},
         [&](DrawList& l) { addRect(l, card.get(), at, Color4B::white(), BlendFunc::additive()); },
         DrawMode::Blended,
         false},
        {"under a turned card",
         {150, 400, 300, 400},
         [&](DrawList& l) {
             // The corners are a few units out of line, so the quad is not parallel to the axes
             // and its opaque rectangles are not used as covers, as with the turned picture in the
             // earlier test.
             const Vec2 c[4] = {{110, 300}, {500, 310}, {100, 900}, {490, 910}};
             l.closeBatch();
             l.addQuad(card.get(), kOver, c, 0, 0, 1, 1, Color4B::white(), nullptr);
         },
         DrawMode::Blended,
         false},
        {"under a card showing only its left half (its corners at the quad's right)",
         {360, 400, 130, 400},
         [&](DrawList& l) {
             const Vec2 c[4] = {{100, 300}, {500, 300}, {100, 900}, {500, 900}};
             l.closeBatch();
             // With u ending at 0.5, texels 0..20 stretch over 200 pixels, 10 pixels each. The
             // wide rectangle fills all these columns, so it reaches the quad's right edge, and
             // its rows still give y 175..425. The draw beneath lies at x 180..245, y 200..400,
             // inside it.
             l.addQuad(card.get(), kOver, c, 0, 0, 0.5f, 1, Color4B::white(), nullptr);
         },
         DrawMode::Hidden,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        addRect(list, nullptr, c.under, {0, 0, 255, 128});
        c.cardDrawn(list);
        onePass(list);
        const FramePlan plan = planOf(list);
        EXPECT_EQ(plan.modes[0], c.mode);
        EXPECT_EQ(plan.pieceCount[0] > 0, c.cut);
        if (!c.cut) continue;
        // The pieces share no pixel, hold every pixel of the draw the card does not hide, and
        // none it does (its middle: pixels 53..247 × 153..447 of the tall and wide rectangles).
        const int x0 = int(c.under.getMinX() / 2), x1 = int(c.under.getMaxX() / 2);
        // Two design units make one pixel in both directions, so halving the corners gives the
        // draw's pixel range. The rectangles used here have even coordinates, so nothing is lost
        // in the conversion to int.
        const int y0 = int(c.under.getMinY() / 2), y1 = int(c.under.getMaxY() / 2);
        int twice = 0, missed = 0, hidden = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int n = 0;
                // The pieces of all draws sit in one array; those of command i are the
                // pieceCount[i] entries from pieceFirst[i] on.
                for (uint32_t k = 0; k < plan.pieceCount[0]; ++k) {
                    const PixelBox& p = plan.pieces[plan.pieceFirst[0] + k];
                    n += x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1;
                }
                const bool middle = (x >= 53 && x < 247 && y >= 153 && y < 447);
                const bool underCard = x >= 50 && x < 250 && y >= 150 && y < 450;
                twice += n > 1;
                // A pixel under the card's outline is excused from being missed, and one counts as
                // wrongly drawn only 10 pixels or more inside that outline. The strip between, x
                // 50..60 for example, may go either way, which leaves room for the cover being
                // taken in at its edges.
                missed += n == 0 && !underCard;
                hidden += n > 0 && middle && x >= 60 && x < 240 && y >= 160 && y < 440;
            }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(missed, 0);
        EXPECT_EQ(hidden, 0) << "the card's middle is drawn beneath it";
    }
}

// Costs are compared in whole screens. Blended throughout, the four draws come to 1 + 0.25 + 0.5 +
// 0.25 = 2: the parts off the frame or outside the clip do not count. Once planned, the background
// moves to the opaque side and leaves 1 on each.
TEST(DrawPlan, CountsTheShadedPixelsOfEachDraw) {
    auto opaque = pictureOf(4, 4, true);
    DrawList list;
    addRect(list, opaque.get(), {0, 0, 640, 1136});                // the whole frame
    addRect(list, nullptr, {0, 0, 320, 568}, {9, 9, 9, 128});      // a quarter, blended
    addRect(list, nullptr, {-320, 0, 640, 1136}, {9, 9, 9, 128});  // half of it off the frame
    const Rect clip{0, 0, 640, 284};
    addRect(list, nullptr, {0, 0, 640, 1136}, {9, 9, 9, 128}, kOver, &clip);  // clipped to a quarter
    onePass(list);
    FramePlan all;
    // This plan is filled in by hand with modes only, so frameCost has to accept empty cut and
    // piece arrays and count each draw at its full visible size.
    all.modes.assign(list.commands.size(), DrawMode::Blended);
    const double screen = 320.0 * 568.0;
    const FrameCost before = frameCost(list, all, kArea);
    EXPECT_NEAR(before.blended / screen, 2.0, 1e-6);
    EXPECT_NEAR(before.opaque, 0.0, 1e-6);
    const FrameCost planned = frameCost(list, planOf(list), kArea);
    EXPECT_NEAR(planned.opaque / screen, 1.0, 1e-6);
    EXPECT_NEAR(planned.blended / screen, 1.0, 1e-6);
    // A transition composes a full copy and a full frame over it.
    DrawList fade;
    addRect(fade, nullptr, {0, 0, 640, 1136}, {255, 0, 0, 255});
    onePass(fade);
    fade.scenes[0].transition = TransitionKind::Fade;
    const FrameCost composed = frameCost(fade, planOf(fade), kArea);
    // One screen for the scene's own draw, one for the copy and one for the composed frame make 3.
    EXPECT_NEAR(composed.total() / screen, 3.0, 1e-6);
}

// Each case builds the same two-draw list twice as separate objects and changes the second, so the
// signature must go by the contents and not by where a list is stored.
TEST(FrameSignature, TellsAFrameThatWouldDrawAnotherPicture) {
    auto pic = pictureOf(4, 4, false);
    pic->version = 1;
    // Same size, opacity and version as the first picture, so swapping it in can be told only by
    // which texture it is.
    auto other = pictureOf(4, 4, false);
    other->version = 1;
    auto build = [&](DrawList& l) {
        addRect(l, pic.get(), {10, 10, 100, 100});
        addRect(l, nullptr, {0, 0, 50, 50}, {1, 2, 3, 255});
        onePass(l);
    };
    // The edit made to the second list, the context value passed along with it, and whether the
    // frame must then count as changed.
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        uint64_t context;
        bool changed;
    };
    const Case cases[] = {
        {"the same list", [](DrawList&) {}, 0, false},
        {"a vertex moved a hair", [](DrawList& l) { l.vertices[0].x += 0.001f; }, 0, true},
        {"a tint", [](DrawList& l) { l.vertices[7].color.r = 4; }, 0, true},
        {"the picture's pixels changed", [&](DrawList&) { ++pic->version; }, 0, true},
        {"another picture in its place", [&](DrawList& l) { l.commands[0].texture = other.get(); }, 0, true},
        {"a blend", [](DrawList& l) { l.commands[1].blend = BlendFunc::additive(); }, 0, true},
        {"a clip",
         [](DrawList& l) {
             l.commands[1].clip = true;
             l.commands[1].clipRect = Rect{0, 0, 10, 10};
         },
         0, true},
        {"a transition's progress",
         [](DrawList& l) {
             l.scenes[0].transition = TransitionKind::Fade;
             l.scenes[0].progress = 0.5f;
         },
         0, true},
        {"canvas drawing in the list", [](DrawList& l) { l.canvasPasses.push_back({}); }, 0, true},
        {"a new context", [](DrawList&) {}, 7, true},
        {"a draw more",
         [](DrawList& l) {
             // The scene's command count was fixed when build called onePass and stays at 2, so
             // this change shows only in the list's commands and vertices, not in its scenes.
             addRect(l, nullptr, {0, 0, 1, 1});
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameSignature sig;
        DrawList first;
        build(first);
        EXPECT_TRUE(sig.update(first)) << "the first frame is always new";
        DrawList next;
        build(next);
        // The edit comes after the list is built. For the picture's version this matters: the list
        // itself stays the same, so update has to read the current version through the command's
        // texture pointer.
        c.change(next);
        EXPECT_EQ(sig.update(next, c.context), c.changed);
        // The same again is not, unless it draws into a canvas (which it does every time).
        EXPECT_EQ(sig.update(next, c.context), !next.canvasPasses.empty());
        // The signature also answers whether a picture is part of the last frame, by its serial.
        // The second half of the condition excuses the case that put another picture in the first
        // one's place.
        EXPECT_TRUE(sig.shows(pic->serial) || next.commands[0].texture != pic.get());
        // After this, even an identical list must count as new, for when the last frame can no
        // longer be relied on.
        sig.invalidate();
        EXPECT_TRUE(sig.update(next, c.context));
    }
}

// Row spans tell, for each picture row, which columns show. The test derives them from a formula,
// plans the draw, then works out for each frame pixel whether it could show something and compares
// that with the pieces.
TEST(DrawPlan, APictureWithRowSpansIsDrawnInPiecesThatShareNoPixelAndMissNoneThatShows) {
    // Which texels show, of a picture that shows little of its box.
    struct Look {
        const char* what;
        int w, h;
        // Tells whether the texel at column x and row y, counted from the top, shows; both the row
        // spans and the expected pixels come from it, so the two cannot disagree.
        bool (*shows)(int x, int y);
        double atMost;  // of what the whole quad shades
    };
    const Look looks[] = {
        // Row y shows columns y/2 .. y/2 + 32.
        {"a diagonal band", 256, 512, [](int x, int y) { return x >= y / 2 && x < y / 2 + 32; }, 0.75},
        // Stripes of 16 rows across the picture, 16 empty rows between them: the empty rows
        // are left out, not drawn as part of a band.
        {"stripes", 64, 256, [](int, int y) { return (y / 16) % 2 == 0; }, 0.65},
    };
    // Each large enough that a piece left out saves more than another draw costs.
    const std::pair<const Look*, Rect> cases[] = {{&looks[0], {20, 100, 600, 700}},
                                                  {&looks[0], {0, 0, 640, 1136}},
                                                  {&looks[0], {50, 300, 560, 240}},
                                                  {&looks[1], {20, 100, 600, 700}},
                                                  {&looks[1], {0, 0, 640, 1136}}};
    for (const auto& [lookOf, at] : cases) {
        const Look& look = *lookOf;
        SCOPED_TRACE(std::string(look.what) + " at " + std::to_string(int(at.size.width)) + "x" +
                     std::to_string(int(at.size.height)));
        auto tex = pictureOf(look.w, look.h, false);
        for (int y = 0; y < look.h; ++y) {
            // The span is half-open and starts out inverted, so a row that shows nothing still has
            // a >= e afterwards and is stored as 0, 0. In the diagonal band, row 100 gives 50..82,
            // and the last row, 511, gives 255..256, cut off by the picture's edge.
            int a = look.w, e = 0;
            for (int x = 0; x < look.w; ++x)
                if (look.shows(x, y)) a = std::min(a, x), e = std::max(e, x + 1);
            if (a >= e) a = e = 0;
            // The spans lie in one flat array, two values per row, so empty rows need their pair
            // as well or the later rows would shift.
            tex->rowSpans.insert(tex->rowSpans.end(), {uint16_t(a), uint16_t(e)});
        }
        DrawList list;
        addRect(list, tex.get(), at);
        onePass(list);
        const FramePlan plan = planOf(list);
        ASSERT_GT(plan.pieceCount[0], 1u);
        std::vector<int> hits(size_t(kArea.width) * kArea.height, 0);
        // Counts how often each pixel is drawn. Pieces are first clipped to the frame, since a box
        // may reach past it and would otherwise index outside hits.
        for (uint32_t k = 0; k < plan.pieceCount[0]; ++k) {
            const PixelBox& p = plan.pieces[plan.pieceFirst[0] + k];
            for (int y = std::max(0, p.y0); y < std::min(kArea.height, p.y1); ++y)
                for (int x = std::max(0, p.x0); x < std::min(kArea.width, p.x1); ++x)
                    ++hits[size_t(y) * kArea.width + x];
        }
        int twice = 0, missed = 0;
        const float sx = kArea.width / 640.f, sy = kArea.height / 1136.f;
        for (int y = 0; y < kArea.height; ++y)
            for (int x = 0; x < kArea.width; ++x) {
                const int n = hits[size_t(y) * kArea.width + x];
                twice += n > 1;
                // Where the pixel centre samples the picture (v = 0 at the top), and whether a
                // texel it filters from shows.
                const float u = ((x + 0.5f) / sx - at.getMinX()) / at.size.width;
                const float v = 1.f - ((y + 0.5f) / sy - at.getMinY()) / at.size.height;
                if (u < 0 || u > 1 || v < 0 || v > 1) continue;
                // Texel centres lie at half positions, so filtering reads the texel at the floor
                // of this value and the next one. For the quad at x 20, pixel 10 has u = (21 - 20)
                // / 600; with 256 columns that gives tx of about -0.07, so columns -1 and 0 are
                // read, and the first is clamped to 0.
                const float tx = u * look.w - 0.5f, ty = v * look.h - 0.5f;
                bool shows = false;
                for (int ry : {int(std::floor(ty)), int(std::floor(ty)) + 1})
                    for (int rx : {int(std::floor(tx)), int(std::floor(tx)) + 1})
                        shows =
                            shows || look.shows(std::clamp(rx, 0, look.w - 1), std::clamp(ry, 0, look.h - 1));
                // Only a showing pixel left out is an error here. A piece may also shade pixels
                // that show nothing, and how much of that is allowed is settled by the cost limit
                // below.
                missed += shows && n == 0;
            }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(missed, 0);
        const double drawn = frameCost(list, plan, kArea).total();
        FramePlan whole;
        // A single blended mode without cuts or pieces stands for drawing the quad whole, the
        // measure for the saving. Half of the stripes' rows show, so their limit of 0.65 leaves
        // some room for pieces rounded outwards.
        whole.modes = {DrawMode::Blended};
        EXPECT_LT(drawn, frameCost(list, whole, kArea).total() * look.atMost) << "the pieces shade less";
    }
}
