// The play scene's fixed tables against the values the game is designed with, typed here as
// literals (never read back from the code): the catalog filled before any node is made, the
// model's geometry with its z-orders, the paint areas of each category, the trophy locks, the
// sparkle bursts and the particle files. A value changed in any of them fails its row.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Particles.h"
#include "harness/game/MakeupTest.h"

namespace {

using Texts = std::vector<std::string>;
using View = Makeup_Dressup_View;

// Coordinate that marks a node as put out of use. The value is exactly representable as a float,
// so it formats as 100000000.00 on both the expected and the actual side, and the texts can match.
constexpr float kParked = 100000000.f;

// Values are compared as text, so a failing row prints readable coordinates. Both sides are
// rounded to two decimals here: 298.26f is stored slightly off as a float but still gives
// "298.26", while a shift of 0.01 or more changes the text.
std::string P(float x, float y) {
    return stringFormat("(%.2f, %.2f)", static_cast<double>(x), static_cast<double>(y));
}
// Lets the rows pass a stored position straight in and get the same format as the typed literals.
std::string P(eng::Vec2 v) {
    return P(v.x, v.y);
}
// A node as placed in its parent: position, scale and local z.
std::string Placed(float x, float y, float scale, int z) {
    // The expected and the actual side both end in this one format, so a change to it can't make
    // them disagree. Placed(3, 400, 0.23f, 0) becomes "(3.00, 400.00) x0.23 z0".
    return stringFormat("%s x%.2f z%d", P(x, y).c_str(), static_cast<double>(scale), z);
}
// Reads the position relative to the parent, not to the screen, so the result doesn't change when
// the layer holding the node is moved or scaled. The scale in the text is the X scale.
std::string Placed(const eng::Node* n) {
    return Placed(n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getLocalZOrder());
}
// A sparkle burst: its particle file, where it is, its scale and z.
std::string Burst(const std::string& file, float x, float y, float scale) {
    // The z of an expected burst is fixed at 9 in the text itself, whereas the overload for a real
    // emitter prints the z it finds. A burst placed at another z therefore fails its row.
    return stringFormat("%s %s x%.2f z9", file.c_str(), P(x, y).c_str(), static_cast<double>(scale));
}
// Must keep the same format as the overload above, because the two results are compared as whole
// strings.
std::string Burst(const eng::Particles* p) {
    return stringFormat("%s %s x%.2f z%d", p->getFile().c_str(), P(p->getPosition()).c_str(),
                        static_cast<double>(p->getScaleX()), p->getLocalZOrder());
}

// fn(i) for i = first..last.
Texts Each(int first, int last, const std::function<std::string(int)>& fn) {
    // Both ends are included and the result starts at index 0, so the entry for i sits at i -
    // first. With the usual first = 1, table element 1 becomes out[0]. When last is below first
    // the result is empty.
    Texts out;
    for (int i = first; i <= last; ++i) out.push_back(fn(i));
    return out;
}

// The paint areas of a category, then every unused one parked.
Texts Areas(std::initializer_list<std::pair<float, float>> at) {
    // The padding brings each expected list to View::kPaintAreas entries, the number that AreasOf
    // reads. Four lip areas are followed by kPaintAreas - 4 parked ones, and an empty list means
    // all are parked. A parked area is still expected at scale 1.5.
    Texts out;
    for (const auto& [x, y] : at) out.push_back(Placed(x, y, 1.5f, 0));
    while (out.size() < View::kPaintAreas) out.push_back(Placed(kParked, kParked, 1.5f, 0));
    return out;
}
// Dummy_Position takes no argument and works from Makeup_Category, so the category is set first
// and the areas are read after the call. The texts must be taken before the old category is put
// back, since the second call places the areas again. Restoring matters because rows of the same
// level and view share one scene.
Texts AreasOf(View& v, int category) {
    const int was = v.Makeup_Category;
    v.Makeup_Category = category;
    v.Dummy_Position();
    Texts out = Each(1, View::kPaintAreas, [&](int k) { return Placed(v.Paint_Area[k]); });
    v.Makeup_Category = was;
    v.Dummy_Position();
    return out;
}

// The bursts that choosing an item of makeup category `category` sets off.
Texts BurstsOf(View& v, int category) {
    // Addresses of the children present before the call. They are only compared, never followed.
    // Bursts set off by an earlier row may still be in the shared scene, and eyelash and eye
    // shadow expect identical bursts, so a new one can be told only by its node and not by its
    // file or position.
    std::vector<const eng::Node*> before;
    for (const auto& child : v.getChildren()) before.push_back(child.get());
    const int was = v.Makeup_Category;
    // Makeup_Particle_Call also takes its category from the member, so the member is set just for
    // the call and put back straight after. The bursts themselves stay in the scene.
    v.Makeup_Category = category;
    v.Makeup_Particle_Call();
    v.Makeup_Category = was;
    Texts out;
    // Only direct children of the view are looked at, and new children that aren't particles are
    // passed over. The texts follow the order of the child list, so a row with two bursts expects
    // them in that order.
    for (const auto& child : v.getChildren()) {
        auto* p = dynamic_cast<const eng::Particles*>(child.get());
        if (p && std::find(before.begin(), before.end(), child.get()) == before.end())
            out.push_back(Burst(p));
    }
    return out;
}

// Category numbers whose buttons are marked locked by trophies.
Texts LockedButtons(eng::Button* const* buttons, int count) {
    // The lock mark is the button's name being "1". Slot 0 of the array is skipped, and the
    // category numbers come out in ascending order whatever order the lock tables use.
    Texts out;
    for (int c = 1; c <= count; ++c)
        if (buttons[c]->getName() == "1") out.push_back(std::to_string(c));
    return out;
}

// One table to check. The test opens one scene for the rows that share level and closeView, so
// `actual` must leave the view's state as it found it. `table` is the label shown when the row
// fails, and `expected` must hold as many entries as `actual` returns, in the same order.
struct Row {
    const char* table;
    int level;       // 1: a level with top and bottom; 2: a dress level
    bool closeView;  // read in the makeup phase's close view
    Texts expected;
    std::function<Texts(View&)> actual;
};

// The model's parts p = 1..16 on a level with top and bottom, in the model layer.
const Texts kParts = {
    Placed(298.26f, -1053.74f, 2, 0), Placed(302.61f, -1001.57f, 2, 0), Placed(326, 606, 0.85f, 0),
    Placed(326, 673, 0.85f, 0),       Placed(331, 408, 0.85f, 0),       Placed(327, 611, 0.85f, 3),
    Placed(326, 618, 0.85f, 0),       Placed(335, 533, 0.85f, 0),       Placed(317, 341, 0.85f, 4),
    Placed(331, 466, 0.85f, 5),       Placed(330, 127, 0.85f, 3),       Placed(301, -2859, 0.85f, 0),
    Placed(336, 900, 0.85f, 5),       Placed(275, -848, 0.85f, 5),      Placed(322, 608, 0.85f, 5),
    Placed(503, -2433, 0.85f, 0)};

// The same on a dress level: no top, the dress lower down.
Texts DressLevelParts() {
    // Part p is at index p - 1, so parts[0] is the top (part 1), which is parked, and parts[1] is
    // part 2, the slot that holds the dress on such a level. The other fourteen keep their places.
    Texts parts = kParts;
    parts[0] = Placed(kParked, kParked, 2, 0);
    parts[1] = Placed(354.78f, -1158.09f, 2, 0);
    return parts;
}

// The opponent's parts: as the model's, except the purse, which sits in the hand of the purse
// drawn for it.
Texts OpponentParts(Texts parts) {
    // Index 13 is part 14, the purse. Its position depends on which purse is drawn, so a fixed
    // phrase stands in for the coordinates. OpponentPartsOf produces the same phrase when the
    // position and the picture belong together.
    parts[13] = "the purse's hand x0.85 z5";
    return parts;
}
// Part 14 is tried against purses 1 to 10, and both its position and its texture must fit the same
// number n. MV_Purse_3.png at (661, -776) matches n = 3 and gives the phrase with the real scale
// and z. MV_Purse_4.png at that position matches none, so its plain placement is returned, which
// differs from the expected phrase and shows where the purse was.
Texts OpponentPartsOf(View& v) {
    return Each(1, View::kParts, [&](int p) {
        if (p != 14) return Placed(v.Opponent_Part[p]);
        for (int n = 1; n <= 10; ++n)
            if (v.Opponent_Part[14]->getPosition() == v.Purse_Position[n] &&
                v.Opponent_Part[14]->getTextureFile() == stringFormat("MV_Purse_%d.png", n))
                return stringFormat("the purse's hand x%.2f z%d",
                                    static_cast<double>(v.Opponent_Part[14]->getScaleX()),
                                    v.Opponent_Part[14]->getLocalZOrder());
        return Placed(v.Opponent_Part[14]);
    });
}

// Entry d - 1 is for dress-up category d. Categories 1 and 2 share a file, and so do 6 and 9.
const Texts kParticleFiles = {"Dress_Particle.plist", "Dress_Particle.plist",     "Shoes_Particle.plist",
                              "Purse_Particle.plist", "Head_Item_Particle.plist", "Tattoo_Particle.plist",
                              "Eye_Particle.plist",   "Lips_Particle.plist",      "Tattoo_Particle.plist"};
// Shared by the model and the opponent. The third and fourth sprites, the body and the front hand,
// have the same place and scale and differ only in z: at -1 the body lies behind the parts, while
// at 2 the hand covers parts at z 0 and stays behind those at 3 to 5.
const Texts kBodies = {Placed(316, -2895, 2, -3), Placed(327, 606, 2, -2), Placed(271, -1024, 2, -1),
                       Placed(271, -1024, 2, 2)};
// The order defines the part numbers 1 to 16 that Makeup_Part_Index and Dress_Part_Index refer to.
// Makeup category 1, hair, maps to 9, and the ninth prefix here is "MV_Hair_".
const Texts kPartPrefixes = {"MV_Top_",       "MV_Bottom_",  "MV_Eyeball_",   "MV_Eyebrow_",
                             "MV_Lips_",      "MV_Eyelash_", "MV_EyeShadow_", "MV_Blush_",
                             "MV_Hair_",      "MV_Earring_", "MV_Nacklash_",  "MV_Shoes_",
                             "MV_Head_Item_", "MV_Purse_",   "MV_Goggles_",   "MV_Tattoo_"};
// In order of dress-up category, which isn't the order of the parts: shoes are category 3 here but
// part 12, which is why Dress_Part_Index holds 12 as its third entry.
const Texts kDressThumbs = {"MV_Top_Thumb_",     "MV_Bottom_Thumb_",    "MV_Shoes_Thumb_",
                            "MV_Purse_Thumb_",   "MV_Head_Item_Thumb_", "MV_Nacklash_Thumb_",
                            "MV_Earring_Thumb_", "MV_Goggles_Thumb_",   "MV_Tattoo_Thumb_"};

// Takes the list by value, so the shared constant stays unchanged. The index counts from 0:
// With(kDressThumbs, 1, ...) replaces the entry of category 2. It must lie within the list, as
// nothing checks it.
Texts With(Texts texts, size_t index, std::string value) {
    texts[index] = std::move(value);
    return texts;
}

// The lambdas capture nothing and get the view only when the test runs them, so the list can be
// built before a scene is open. Tables in the view are read from index 1, and slot 0 isn't
// compared. A value that differs on a dress level has a second row with level 2.
std::vector<Row> Rows() {
    return {
        // --- the catalog and the initial choice -----------------------------------------------
        {"Player_Score_From",
         1,
         false,
         {P(185, 708), P(186, 570), P(177, 945), P(158, 900), P(176, 867), P(236, 706), P(201, 301)},
         [](View& v) { return Each(1, 7, [&](int k) { return P(v.Player_Score_From[k]); }); }},
        {"Opponent_Score_From",
         1,
         false,
         {P(500, 720), P(489, 467), P(504, 939), P(502, 870), P(481, 896), P(508, 933), P(501, 804),
          P(502, 960), P(556, 700)},
         [](View& v) { return Each(1, 9, [&](int k) { return P(v.Opponent_Score_From[k]); }); }},
        {"Particle_File", 1, false, kParticleFiles,
         [](View& v) { return Each(1, 9, [&](int d) { return v.Particle_File[d]; }); }},
        {"Purse_Position",
         1,
         false,
         {P(-247, -1140), P(669, -760), P(661, -776), P(663, -811), P(672, -779), P(658, -742), P(681, -731),
          P(-244, -1084), P(719, -700), P(639, -770)},
         [](View& v) { return Each(1, 10, [&](int i) { return P(v.Purse_Position[i]); }); }},
        {"Makeup_Thumb_Prefix",
         1,
         false,
         {"MV_Hair_Thumb_", "MV_Lips_Thumb_", "MV_Eyeball_Thumb_", "MV_Blush_Thumb_", "MV_Eyelash_Thumb_",
          "MV_EyeShadow_Thumb_", "MV_Eyebrow_Thumb_"},
         [](View& v) { return Each(1, 7, [&](int c) { return v.Makeup_Thumb_Prefix[c]; }); }},
        {"Dress_Thumb_Prefix", 1, false, kDressThumbs,
         [](View& v) { return Each(1, 9, [&](int d) { return v.Dress_Thumb_Prefix[d]; }); }},
        {"Dress_Thumb_Prefix on a dress level", 2, false, With(kDressThumbs, 1, "MV_Dress_Thumb_"),
         [](View& v) { return Each(1, 9, [&](int d) { return v.Dress_Thumb_Prefix[d]; }); }},
        {"Body_File",
         1,
         false,
         {"MV_Shadow.png", "MV_White_Part.png", "MV_Body.png", "MV_Hand_Front.png"},
         [](View& v) { return Each(1, 4, [&](int i) { return v.Body_File[i]; }); }},
        {"Part_Prefix", 1, false, kPartPrefixes,
         [](View& v) { return Each(1, 16, [&](int p) { return v.Part_Prefix[p]; }); }},
        {"Part_Prefix on a dress level", 2, false, With(kPartPrefixes, 1, "MV_Dress_Use_"),
         [](View& v) { return Each(1, 16, [&](int p) { return v.Part_Prefix[p]; }); }},
        {"Makeup_Part_Index",
         1,
         false,
         {"9", "5", "3", "8", "6", "7", "4"},
         [](View& v) { return Each(1, 7, [&](int c) { return std::to_string(v.Makeup_Part_Index[c]); }); }},
        {"Dress_Part_Index",
         1,
         false,
         {"1", "2", "12", "14", "13", "11", "10", "15", "16"},
         [](View& v) { return Each(1, 9, [&](int d) { return std::to_string(v.Dress_Part_Index[d]); }); }},
        {"Makeup_Lock_Category and Makeup_Lock_Trophies",
         1,
         false,
         {"4: 36", "7: 108", "6: 144"},
         [](View& v) {
             // Joins the two parallel arrays into one text, so a category paired with the wrong
             // trophy count fails. The order is by rising trophies (4: 36, 7: 108, 6: 144), while
             // the row for locked buttons lists the same categories by number.
             return Each(1, 3, [&](int k) {
                 return stringFormat("%d: %d", v.Makeup_Lock_Category[k], v.Makeup_Lock_Trophies[k]);
             });
         }},
        {"Dress_Lock_Category and Dress_Lock_Trophies",
         1,
         false,
         {"7: 72", "5: 180", "4: 216", "8: 252", "9: 288"},
         [](View& v) {
             // Same pairing as for makeup: entry 1 reads "7: 72", category 7 with 72 trophies. The
             // five categories here must be the same ones that the dress-up button row expects to
             // be locked.
             return Each(1, 5, [&](int k) {
                 return stringFormat("%d: %d", v.Dress_Lock_Category[k], v.Dress_Lock_Trophies[k]);
             });
         }},
        {"makeup category buttons locked with no trophies",
         1,
         false,
         {"4", "6", "7"},
         [](View& v) { return LockedButtons(v.Makeup_Category_Button, View::kMakeupCategories); }},
        {"dress-up category buttons locked with no trophies",
         1,
         false,
         {"4", "5", "7", "8", "9"},
         [](View& v) { return LockedButtons(v.Dress_Category_Button, View::kDressCategories); }},
        {"first choices",
         1,
         false,
         {"makeup 1 after 0", "dress-up 1 after 1"},
         [](View& v) {
             // Current and previous choice are checked together, since they start out differently:
             // makeup category 1 has 0 as its previous one, while dress-up starts with both at 1.
             return Texts{stringFormat("makeup %d after %d", v.Makeup_Category, v.Last_Makeup_Category),
                          stringFormat("dress-up %d after %d", v.Dress_Category, v.Last_Dress_Category)};
         }},
        {"first choices on a dress level",
         2,
         false,
         {"makeup 1 after 0", "dress-up 2 after 2"},
         [](View& v) {
             // Dress-up starts at category 2 here, the one holding the dress, because the top of
             // category 1 is parked on this level. The makeup choice is the same as on the other
             // level.
             return Texts{stringFormat("makeup %d after %d", v.Makeup_Category, v.Last_Makeup_Category),
                          stringFormat("dress-up %d after %d", v.Dress_Category, v.Last_Dress_Category)};
         }},
        {"Makeup_Selected",
         1,
         false,
         {"1", "0", "1", "0", "1", "0", "1"},
         [](View& v) { return Each(1, 7, [&](int c) { return std::to_string(v.Makeup_Selected[c]); }); }},
        {"Dress_Selected", 1, false, Texts(9, "0"),
         [](View& v) { return Each(1, 9, [&](int d) { return std::to_string(v.Dress_Selected[d]); }); }},

        // --- the model ------------------------------------------------------------------------
        {"Character_Layer",
         1,
         false,
         {Placed(3, 400, 0.23f, 0)},
         [](View& v) { return Texts{Placed(v.Character_Layer)}; }},
        {"Hair_Back",
         1,
         false,
         {Placed(317, 341, 0.85f, -4)},
         [](View& v) { return Texts{Placed(v.Hair_Back)}; }},
        {"Body_Sprite", 1, false, kBodies,
         [](View& v) { return Each(1, 4, [&](int i) { return Placed(v.Body_Sprite[i]); }); }},
        {"Part_Sprite", 1, false, kParts,
         [](View& v) { return Each(1, 16, [&](int p) { return Placed(v.Part_Sprite[p]); }); }},
        {"Part_Sprite on a dress level", 2, false, DressLevelParts(),
         [](View& v) { return Each(1, 16, [&](int p) { return Placed(v.Part_Sprite[p]); }); }},
        {"Part_Overlay scale and z",
         1,
         false,
         {"x2.00 z1", "x2.00 z1", "x0.85 z1", "x0.85 z1", "x0.85 z1", "x0.85 z4", "x0.85 z1", "x0.85 z1",
          "x0.85 z5", "x0.85 z6", "x0.85 z4", "x0.85 z1", "x0.85 z6", "x0.85 z6", "x0.85 z6", "x0.85 z1"},
         [](View& v) {
             // Each overlay has its part's scale and lies one z above it: part 6 is at z 3 and its
             // overlay at 4, part 10 at 5 and its overlay at 6. Changing a part's z in kParts
             // therefore calls for the matching change here. Positions are left out of this row.
             return Each(1, 16, [&](int p) {
                 return stringFormat("x%.2f z%d", static_cast<double>(v.Part_Overlay[p]->getScaleX()),
                                     v.Part_Overlay[p]->getLocalZOrder());
             });
         }},
        {"Opponent_Layer",
         1,
         false,
         {Placed(177, 330, 0.18f, 0)},
         [](View& v) { return Texts{Placed(v.Opponent_Layer)}; }},
        {"Opponent_Hair_Back",
         1,
         false,
         {Placed(317, 341, 0.85f, -4)},
         [](View& v) { return Texts{Placed(v.Opponent_Hair_Back)}; }},
        {"Opponent_Body", 1, false, kBodies,
         [](View& v) { return Each(1, 4, [&](int i) { return Placed(v.Opponent_Body[i]); }); }},
        {"Opponent_Part", 1, false, OpponentParts(kParts), OpponentPartsOf},
        {"Opponent_Part on a dress level", 2, false, OpponentParts(DressLevelParts()), OpponentPartsOf},

        // --- painting -------------------------------------------------------------------------
        {"Paint_Area for hair", 1, true, Areas({}), [](View& v) { return AreasOf(v, 1); }},
        {"Paint_Area for lips", 1, true, Areas({{284, 418}, {328, 424}, {379, 425}, {332, 400}}),
         [](View& v) { return AreasOf(v, 2); }},
        {"Paint_Area for eyeballs", 1, true, Areas({}), [](View& v) { return AreasOf(v, 3); }},
        {"Paint_Area for blush", 1, true,
         Areas({{163, 553},
                {228, 542},
                {191, 497},
                {280, 507},
                {370, 544},
                {453, 551},
                {497, 504},
                {426, 490}}),
         [](View& v) { return AreasOf(v, 4); }},
        {"Paint_Area for eyelash", 1, true,
         Areas({{179, 624}, {224, 639}, {259, 618}, {390, 623}, {435, 640}, {473, 616}}),
         [](View& v) { return AreasOf(v, 5); }},
        {"Paint_Area for eye shadow", 1, true,
         Areas({{179, 624}, {224, 639}, {259, 618}, {390, 623}, {435, 640}, {473, 616}}),
         [](View& v) { return AreasOf(v, 6); }},
        {"Paint_Area for eyebrows", 1, true,
         Areas({{158, 686}, {209, 686}, {266, 671}, {377, 670}, {438, 688}, {507, 705}}),
         [](View& v) { return AreasOf(v, 7); }},

        // --- sparkles and particle files --------------------------------------------------------
        {"sparkles of hair",
         1,
         true,
         {Burst("Dress_Particle.plist", 346, 928, 1.f)},
         [](View& v) { return BurstsOf(v, 1); }},
        // At the lips as the close view shows them.
        {"sparkles of lips",
         1,
         true,
         {Burst("Lips_Particle.plist", 331, 408, 0.45f)},
         [](View& v) { return BurstsOf(v, 2); }},
        {"sparkles of eyeballs",
         1,
         true,
         {Burst("Eye_Particle.plist", 223, 600, 0.6f), Burst("Eye_Particle.plist", 428, 605, 0.6f)},
         [](View& v) { return BurstsOf(v, 3); }},
        {"sparkles of blush",
         1,
         true,
         {Burst("Tattoo_Particle.plist", 210, 486, 0.6f), Burst("Tattoo_Particle.plist", 439, 475, 0.6f)},
         [](View& v) { return BurstsOf(v, 4); }},
        {"sparkles of eyelash",
         1,
         true,
         {Burst("Tattoo_Particle.plist", 226, 631, 0.7f), Burst("Tattoo_Particle.plist", 435, 631, 0.7f)},
         [](View& v) { return BurstsOf(v, 5); }},
        {"sparkles of eye shadow",
         1,
         true,
         {Burst("Tattoo_Particle.plist", 226, 631, 0.7f), Burst("Tattoo_Particle.plist", 435, 631, 0.7f)},
         [](View& v) { return BurstsOf(v, 6); }},
        {"sparkles of eyebrows",
         1,
         true,
         {Burst("Purse_Particle.plist", 211, 685, 0.45f), Burst("Purse_Particle.plist", 430, 685, 0.45f)},
         [](View& v) { return BurstsOf(v, 7); }},
        {"the scene's own emitters",
         1,
         false,
         {"MDV_Star_Particls.plist", "CoinFollower.plist", "CoinFollower.plist", "Emoji_Follower.plist",
          "MDV_Compitition_Counter.plist", "Result_Particle.plist", "Complete_Particle.plist",
          "Winner_Particle.plist", "Winner_Particle.plist", "Gift_Coin_Out.plist"},
         [](View& v) {
             // The order must follow the expected list. The two coin followers share a file, as do
             // the left and right winner emitters, so this row can't tell the members of either
             // pair apart. The pointers are used without a null check, so the emitters must exist
             // once the scene is open.
             Texts out;
             for (const eng::Particles* p :
                  {v.Star_Particle, v.Coin_Follower, v.Unlock_Coin_Follower, v.Emoji_Particle,
                   v.Counter_Particle, v.Result_Particle, v.Complete_Particle, v.Winner_Particle_Left,
                   v.Winner_Particle_Right, v.Gift_Coin_Particle})
                 out.push_back(p->getFile());
             return out;
         }},
    };
}

}  // namespace

// Goes through the four combinations of level and view, and within each runs the matching rows in
// list order against one scene.
TEST_F(MakeupTest, TheSceneBuildsItsTablesWithTheDesignedValues) {
    const std::vector<Row> rows = Rows();
    for (const int level : {1, 2}) {
        for (const bool closeView : {false, true}) {
            // Set per combination, so the scene is opened by its first matching row and reused by
            // the rest. Level 2 in the close view has no rows, so no scene is opened for it.
            bool opened = false;
            for (const Row& row : rows) {
                if (row.level != level || row.closeView != closeView) continue;
                // Placed after the filter so that only rows really run are named. It lasts to the
                // end of the iteration and so also labels a failure while the scene is being
                // opened.
                SCOPED_TRACE(row.table);
                if (!opened) {
                    // No trophies: every trophy lock is in force.
                    OpenMakeup(level, 0);
                    // Paint areas and sparkles are expected where the close view shows them, so
                    // the switch must have finished before they are read. The layer starts at
                    // scale 0.23, and a scale of 1 with the name "IN" shows it has zoomed in. If
                    // either check fails the whole test stops, because the close-view rows would
                    // compare meaningless places.
                    if (closeView) {
                        SwitchPhase();
                        ASSERT_EQ(view->Character_Layer->getName(), "IN");
                        ASSERT_FLOAT_EQ(view->Character_Layer->getScale(), 1.f);
                    }
                    opened = true;
                }
                const Texts actual = row.actual(*view);
                // Must come before the loop, which indexes `expected` by the size of `actual`. A
                // wrong count ends the test here, while a wrong value below is only recorded and
                // the remaining entries and rows still run.
                ASSERT_EQ(actual.size(), row.expected.size());
                // The message counts from 1 to match the tables' own indexing: i = 0 is reported
                // as entry 1. For the lists of locked buttons or bursts it is just the place in
                // the list.
                for (size_t i = 0; i < actual.size(); ++i)
                    EXPECT_EQ(actual[i], row.expected[i]) << "entry " << i + 1;
            }
        }
    }
}
