// Dress-up: item pictures by category and level, the flight onto the body, the sparkle bursts,
// the purse's hand, the preview rule and the two zoom toggles.
#include "engine/scene/Particles.h"
#include "harness/game/PlayTest.h"

namespace {

using eng::test::Harness;

// Sparkle emitters of `file` now on the scene, by position.
std::vector<eng::Vec2> BurstsOf(const Harness& h, const std::string& file) {
    std::vector<eng::Vec2> at;
    // The search by picture can also return plain sprites, so the cast keeps only the particle
    // emitters. Positions are in each emitter's parent space.
    for (eng::Node* n : h.findAllByPicture(file))
        if (dynamic_cast<eng::Particles*>(n)) at.push_back(n->getPosition());
    return at;
}

size_t SparkleSounds(const Harness& h) {
    size_t n = 0;
    // Searching backwards from position 0 can match only at the start of the name, so this counts
    // names that begin with Sparkle_.
    for (const auto& e : h.effectsPlayed()) n += e.rfind("Sparkle_", 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace

// Tops, bottoms and dresses have the level in their names, the other categories do not: top 3 on
// level 1 is MV_Top_1_3.png, but shoes 6 are MV_Shoes_6.png on any level.
TEST_F(PlayTest, WornItemsAndThumbnailsAreNamedByCategoryAndLevel) {
    struct Case {
        int level, category, item;
        const char* worn;
        const char* thumb;
        // The body part differs from the category number, for example category 3 is worn on part
        // 12.
        int part;
    };
    const Case cases[] = {
        {1, 1, 3, "MV_Top_1_3.png", "MV_Top_Thumb_1_3.png", 1},
        {3, 2, 4, "MV_Bottom_3_4.png", "MV_Bottom_Thumb_3_4.png", 2},
        {2, 2, 4, "MV_Dress_Use_2_4.png", "MV_Dress_Thumb_2_4.png", 2},
        {5, 2, 0, "MV_Dress_Use_5_0.png", "MV_Dress_Thumb_5_0.png", 2},
        {1, 3, 6, "MV_Shoes_6.png", "MV_Shoes_Thumb_6.png", 12},
        {4, 6, 7, "MV_Nacklash_7.png", "MV_Nacklash_Thumb_7.png", 11},
        {1, 9, 10, "MV_Tattoo_10.png", "MV_Tattoo_Thumb_10.png", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worn);
        Open(c.level, true);
        EXPECT_EQ(view->dressThumbTexture(c.category, c.item), c.thumb);
        ApplyDressItem(c.category, c.item);
        // The name is set at once, but the part takes the picture only when the flight ends, hence
        // the wait before the next checks.
        EXPECT_EQ(view->Dress_Texture_Name, c.worn);
        h.advance(0.5);
        EXPECT_EQ(view->Part_Sprite[c.part]->getTextureFile(), c.worn);
        EXPECT_EQ(view->Part_Overlay[c.part]->getTextureFile(), c.worn);
        EXPECT_EQ(view->Part_Overlay[c.part]->getTag(), 1);
        EXPECT_TRUE(view->Dress_Used[c.category]);
    }
}

TEST_F(PlayTest, TheItemFliesFromItsSlotOntoThePartAndTheTapLocksInputWhileItFlies) {
    Open(1, true);
    // Counting the children before the tap lets the test prove later that both the flyer and the
    // burst were removed.
    const size_t before = view->getChildrenCount();
    TapDressItem(2);
    // The flying picture, small, near the slot; the part waits for it.
    eng::Sprite* flyer = nullptr;
    // The flyer has no name of its own, so it is found by its picture among the view's direct
    // children. The part's overlay is excluded because it can carry the same picture.
    for (const auto& child : view->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child.get());
        if (s && s->getTextureFile() == "MV_Top_1_2.png" && s != view->Part_Overlay[1]) flyer = s;
    }
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->getLocalZOrder(), 8);
    // The old item stays on the body during the flight, so the model is never left without a top.
    EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_0.png");
    // A running action on the background is the sign that an item is in flight; it must end with
    // the landing, as checked below.
    EXPECT_TRUE(view->Background->isRunningAction());
    h.advance(0.25);
    // The flyer is a child of the view and the part is not, so the part's point is brought into
    // the view's space before comparing.
    const eng::Vec2 part = view->convertToNodeSpace(Harness::worldPosition(view->Part_Sprite[1]));
    EXPECT_NEAR(flyer->getPositionX(), part.x, 0.01);
    EXPECT_NEAR(flyer->getPositionY(), part.y, 0.01);
    EXPECT_NEAR(flyer->getScale(), 0.1955f, 1e-4);
    h.advance(0.2);
    EXPECT_EQ(view->Part_Sprite[1]->getTextureFile(), "MV_Top_1_2.png");
    EXPECT_FALSE(view->Background->isRunningAction());
    EXPECT_EQ(view->getChildrenCount(), before + 1);  // the flyer is gone, one burst is on
    // The burst must remove itself, or every item tried would leave one more node behind.
    h.advance(3.0);
    EXPECT_EQ(view->getChildrenCount(), before);
}

// Item 0 never sparkles, whatever the category, and earrings give two bursts where the other items
// give one.
TEST_F(PlayTest, SparklesBurstOverThePartExceptForItemZeroAndAtBothEarsForEarrings) {
    struct Case {
        const char* name;
        int category, item;
        size_t bursts;
        bool atEars;
        float raise;  // above the part's point
    };
    const Case cases[] = {
        {"top item 0", 1, 0, 0, false, 0},     {"top item 2", 1, 2, 1, false, 40},
        {"bottom item 4", 2, 4, 1, false, 40}, {"shoes item 2", 3, 2, 1, false, 0},
        {"earrings item 2", 7, 2, 2, true, 0}, {"earrings item 0", 7, 0, 0, false, 0},
        {"purse item 0", 4, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1, true);
        // Sounds from opening the scene are dropped, so the count covers this item alone.
        h.engine().audio.clearCalls();
        ApplyDressItem(c.category, c.item);
        // The table turns a category into its body part, so the burst can be compared with the
        // place where the item is worn.
        const int part = view->Dress_Part_Index[c.category];
        h.advance(0.45);
        const auto bursts = BurstsOf(h, view->Particle_File[c.category]);
        // This has to be an assert, because the bursts are indexed below and a missing one would
        // read past the end.
        ASSERT_EQ(bursts.size(), c.bursts);
        EXPECT_EQ(SparkleSounds(h), c.bursts);
        if (c.atEars) {
            EXPECT_EQ(bursts[0], eng::Vec2(136, 652));
            EXPECT_EQ(bursts[1], eng::Vec2(442, 650));
        } else if (c.bursts == 1) {
            const eng::Vec2 p = view->convertToNodeSpace(Harness::worldPosition(view->Part_Sprite[part]));
            // The burst follows the part's current place; tops and bottoms raise it by 40, shoes
            // leave it on the part's own point.
            EXPECT_NEAR(bursts[0].x, p.x, 0.01);
            EXPECT_NEAR(bursts[0].y, p.y + c.raise, 0.01);
        }
    }
}

TEST_F(PlayTest, APurseGoesToTheHandThatHoldsItAndItemZeroLeavesItWhereItIs) {
    Open(1, true);
    ApplyDressItem(4, 2);
    // The purse's place is set at once while the part is still hidden, so it is not seen jumping
    // from one hand to the other.
    EXPECT_EQ(view->Part_Sprite[14]->getPosition(), view->Purse_Position[2]);
    EXPECT_FALSE(view->Part_Sprite[14]->isVisible());
    h.advance(0.3);
    EXPECT_TRUE(view->Part_Sprite[14]->isVisible());
    EXPECT_EQ(view->Part_Sprite[14]->getTextureFile(), "MV_Purse_2.png");

    ApplyDressItem(4, 9);
    EXPECT_EQ(view->Part_Sprite[14]->getPosition(), eng::Vec2(719, -700));
    h.advance(0.5);
    ApplyDressItem(4, 0);
    // Item 0 has no hand of its own: the place from purse 9 stays and only the picture changes.
    EXPECT_EQ(view->Part_Sprite[14]->getPosition(), eng::Vec2(719, -700));
    h.advance(0.3);
    EXPECT_EQ(view->Part_Sprite[14]->getTextureFile(), "MV_Purse_0.png");
    EXPECT_TRUE(view->Part_Sprite[14]->isVisible());
}

TEST_F(PlayTest, ThePreviewButtonTurnsOpaqueAtTheFifthUsedCategoryOnly) {
    Open(1, true);
    // Five choices, but category 1 comes twice, so only four categories are used when the loop
    // ends.
    const int order[] = {1, 2, 3, 1, 6};  // the second top does not count again
    for (int d : order) {
        EXPECT_EQ(view->Preview_Button->getOpacity(), 0) << "before category " << d;
        ApplyDressItem(d, 1);
        h.advance(0.5);
    }
    EXPECT_EQ(view->Preview_Button->getOpacity(), 0);
    // Category 9 is the fifth used one, and the button turns opaque in the same call, without
    // waiting for the flight.
    ApplyDressItem(9, 1);
    EXPECT_EQ(view->Preview_Button->getOpacity(), 255);
    // Made transparent again (as the guided submit does), a sixth category leaves it so.
    h.advance(0.5);
    // Only the step to exactly five shows the button; a test for five or more would bring it back
    // here.
    view->Preview_Button->setOpacity(0);
    ApplyDressItem(8, 1);
    EXPECT_EQ(view->Preview_Button->getOpacity(), 0);
    // Makeup and dress-up count together.
    Open(1, true);
    // Two makeup and two dress-up categories make four, which is not enough; category 3 then makes
    // five.
    for (int c : {1, 3}) view->Makeup_Used[c] = true;
    for (int d : {1, 2}) ApplyDressItem(d, 1);
    EXPECT_EQ(view->Preview_Button->getOpacity(), 0);
    h.advance(0.5);
    ApplyDressItem(3, 1);
    EXPECT_EQ(view->Preview_Button->getOpacity(), 255);
}

TEST_F(PlayTest, ZoomsTakeSevenTenthsFarAndAQuarterSecondCloseAfterTheDressUpCloseView) {
    struct Case {
        const char* name;
        const char* startName;
        // The tag remembers which close view came last. A 1, left by the dress-up close view,
        // shortens the makeup zoom to 0.25 s; with -1 it takes 0.7 s.
        int startTag;
        bool dressZoom;  // Dressup_Zoom, else Zoom_In_Out
        float seconds;
        float scale;
        eng::Vec2 at;
        const char* endName;
    };
    const Case cases[] = {
        {"dress-up close", "OUT", -1, true, 0.7f, 0.75f, {-35, 120}, "IN"},
        {"dress-up far", "IN", 1, true, 0.7f, 0.23f, {3, 400}, "OUT"},
        {"makeup close, first", "OUT", -1, false, 0.7f, 1.f, {0, 0}, "IN"},
        {"makeup close after dress-up close", "OUT", 1, false, 0.25f, 1.f, {0, 0}, "IN"},
        {"makeup far", "IN", 2, false, 0.7f, 0.23f, {3, 400}, "OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1, true);
        eng::Layer* layer = view->Character_Layer;
        // Each toggle picks its direction from the layer's name: OUT zooms in and IN zooms out.
        // Setting name and tag by hand gives each row its start without playing earlier zooms.
        layer->setName(c.startName);
        layer->setTag(c.startTag);
        // Wrapping the literal in a string compares the text; two plain pointers would compare
        // addresses. The odd scale and place give the zoom out a real distance to cover.
        if (c.startName == std::string("IN")) {
            layer->setScale(0.5f);
            layer->setPosition(10, 10);
        }
        if (c.dressZoom)
            view->Dressup_Zoom();
        else
            view->Zoom_In_Out();
        EXPECT_EQ(layer->getName(), c.endName);
        // 0.7 s is 42 frames and 0.25 s is 15; adding a half rounds to the nearest, so a float
        // just under 42 is not cut to 41.
        const int frames = static_cast<int>(c.seconds * 60 + 0.5f);
        // One frame before the end the zoom must still run, and one frame after it must have
        // stopped, so the length is pinned to within a frame: 41 and 43 for 0.7 s.
        h.frames(frames - 1);
        EXPECT_TRUE(layer->isRunningAction());
        h.frames(2);
        EXPECT_FALSE(layer->isRunningAction());
        EXPECT_NEAR(layer->getScale(), c.scale, 1e-4);
        EXPECT_NEAR(layer->getPositionX(), c.at.x, 1e-3);
        EXPECT_NEAR(layer->getPositionY(), c.at.y, 1e-3);
        // One branch only: the name set on the way in does not send it straight back.
        EXPECT_EQ(layer->getName(), c.endName);
    }
}

TEST_F(PlayTest, NecklaceEarringsAndGogglesZoomInTheOthersStayFar) {
    struct Case {
        int category;
        bool close;
    };
    const Case cases[] = {{6, true}, {3, false}, {2, false}};
    // The saved trophies are set high so that the categories tapped below are open.
    Open(1, true, [](eng::KeyValueStore& s) { s.setInt(key::TROPHY_STORE, 288); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        TapDressCategory(c.category);
        // This outlasts the 0.7 s zoom, so the scale is read at rest.
        h.advance(1.2);
        EXPECT_EQ(view->Character_Layer->getName(), c.close ? "IN" : "OUT");
        EXPECT_NEAR(view->Character_Layer->getScale(), c.close ? 0.75f : 0.23f, 1e-4);
    }
}

TEST_F(PlayTest, ALayoutWithFirstAfterLastParksEverySlotAndStillSizesTheStrip) {
    Open(1, true);
    // First is 5 and last is 2, so the range holds no slot and none may be left at an old place.
    view->Set_Dressup_ContentSize_Method(260, 5, 2, 13);
    const float park = Makeup_Dressup_View::kPark;
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(view->Dress_Slot[i]->getPosition(), eng::Vec2(park, park));
    // The width comes from the last argument and not from the empty range: 13 gives 14 slot
    // widths.
    EXPECT_EQ(view->Dress_Strip->getInnerContainerSize().width,
              14 * view->Dress_Slot[1]->getContentSize().width);
}
