// The play scene's fixed catalog (prefixes, category-to-part maps, lock tables, body files,
// position tables) and its initial selection, filled once before any node is made; plus the
// small lookups every concern shares.
#include <cstdio>

#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/store/KeyValueStore.h"
#include "play/Makeup_Dressup_View.h"
#include "play/ModelGeometry.h"

// Fills the play scene's lookup tables and starting choices, then answers small questions from
// them. The tables form a chain: a makeup or dress category gives a part number, the part number
// gives a file prefix, and prefix plus item number gives a picture name. The fill must run before
// nodes are built, since they take file names and places from here, and Level_Categories must
// already be set because it decides between separate top and bottom and a single dress. Lock
// checks compare the trophy tables with Collected_Trophy at each call, so a new total counts at
// once.
void Makeup_Dressup_View::Default_All_Data_Store() {
    const bool dressLevel = isDressLevel();

    // Start points of the score sparks.
    const eng::Vec2 playerFrom[] = {{185, 708}, {186, 570}, {177, 945}, {158, 900},
                                    {176, 867}, {236, 706}, {201, 301}};
    for (int k = 1; k <= 7; ++k) Player_Score_From[k] = playerFrom[k - 1];
    const eng::Vec2 opponentFrom[] = {{500, 720}, {489, 467}, {504, 939}, {502, 870}, {481, 896},
                                      {508, 933}, {501, 804}, {502, 960}, {556, 700}};
    // The score ticks use their running number as an index here with no bounds check, so a longer
    // schedule in Enter_Compitition_Character needs more points too.
    for (int k = 1; k <= 9; ++k) Opponent_Score_From[k] = opponentFrom[k - 1];

    const char* const particles[] = {
        "Dress_Particle.plist", "Dress_Particle.plist",     "Shoes_Particle.plist",
        "Purse_Particle.plist", "Head_Item_Particle.plist", "Tattoo_Particle.plist",
        "Eye_Particle.plist",   "Lips_Particle.plist",      "Tattoo_Particle.plist"};
    for (int d = 1; d <= kDressCategories; ++d) Particle_File[d] = particles[d - 1];

    Makeup_Category = 1;
    Last_Makeup_Category = 0;
    // A dress takes slot 2 and slot 1 is parked, so a dress level starts on category 2.
    Dress_Category = dressLevel ? 2 : 1;
    Last_Dress_Category = Dress_Category;

    // Through Makeup_Part_Index, hair, eyeballs, eyelashes and eyebrows start with item 1, while
    // lips, blush and eye shadow start at 0.
    const int makeupSelected[] = {1, 0, 1, 0, 1, 0, 1};
    for (int c = 1; c <= kMakeupCategories; ++c) Makeup_Selected[c] = makeupSelected[c - 1];
    for (int d = 1; d <= kDressCategories; ++d) Dress_Selected[d] = 0;

    // In the model layer's coordinates: the hand that holds each purse.
    for (int i = 1; i <= 10; ++i) Purse_Position[i] = model::kPursePlace[i].vec();

    const char* const makeupThumbs[] = {"MV_Hair_Thumb_",   "MV_Lips_Thumb_",    "MV_Eyeball_Thumb_",
                                        "MV_Blush_Thumb_",  "MV_Eyelash_Thumb_", "MV_EyeShadow_Thumb_",
                                        "MV_Eyebrow_Thumb_"};
    for (int c = 1; c <= kMakeupCategories; ++c) Makeup_Thumb_Prefix[c] = makeupThumbs[c - 1];
    const char* const dressThumbs[] = {"MV_Top_Thumb_",     "MV_Bottom_Thumb_",    "MV_Shoes_Thumb_",
                                       "MV_Purse_Thumb_",   "MV_Head_Item_Thumb_", "MV_Nacklash_Thumb_",
                                       "MV_Earring_Thumb_", "MV_Goggles_Thumb_",   "MV_Tattoo_Thumb_"};
    for (int d = 1; d <= kDressCategories; ++d) Dress_Thumb_Prefix[d] = dressThumbs[d - 1];
    if (dressLevel) Dress_Thumb_Prefix[2] = "MV_Dress_Thumb_";

    const char* const bodies[] = {"MV_Shadow.png", "MV_White_Part.png", "MV_Body.png", "MV_Hand_Front.png"};
    for (int i = 1; i <= 4; ++i) Body_File[i] = bodies[i - 1];

    const char* const parts[] = {"MV_Top_",       "MV_Bottom_",  "MV_Eyeball_",   "MV_Eyebrow_",
                                 "MV_Lips_",      "MV_Eyelash_", "MV_EyeShadow_", "MV_Blush_",
                                 "MV_Hair_",      "MV_Earring_", "MV_Nacklash_",  "MV_Shoes_",
                                 "MV_Head_Item_", "MV_Purse_",   "MV_Goggles_",   "MV_Tattoo_"};
    for (int p = 1; p <= kParts; ++p) Part_Prefix[p] = parts[p - 1];
    if (dressLevel) Part_Prefix[2] = "MV_Dress_Use_";

    const int makeupParts[] = {9, 5, 3, 8, 6, 7, 4};
    for (int c = 1; c <= kMakeupCategories; ++c) Makeup_Part_Index[c] = makeupParts[c - 1];
    // Same order as the dress thumbnails above. Category 3, for example, leads to part 12, whose
    // prefix is MV_Shoes_, so item 4 is drawn from MV_Shoes_4.png.
    const int dressParts[] = {1, 2, 12, 14, 13, 11, 10, 15, 16};
    for (int d = 1; d <= kDressCategories; ++d) Dress_Part_Index[d] = dressParts[d - 1];

    const int makeupLockCategory[] = {4, 7, 6};
    const int makeupLockTrophies[] = {36, 108, 144};
    for (int k = 1; k <= 3; ++k) {
        Makeup_Lock_Category[k] = makeupLockCategory[k - 1];
        Makeup_Lock_Trophies[k] = makeupLockTrophies[k - 1];
    }
    // Together with the makeup locks, the thresholds climb in steps of 36 from 36 to 288. A win
    // adds 12 trophies, so three wins reach the next one.
    const int dressLockCategory[] = {7, 5, 4, 8, 9};
    const int dressLockTrophies[] = {72, 180, 216, 252, 288};
    for (int k = 1; k <= 5; ++k) {
        Dress_Lock_Category[k] = dressLockCategory[k - 1];
        Dress_Lock_Trophies[k] = dressLockTrophies[k - 1];
    }
}

bool Makeup_Dressup_View::isDressLevel() const {
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return ::isDressLevel(Level_Categories);
}

// Reaching a threshold opens the category: 35 trophies leave category 4 locked, 36 open it. A
// category that is not in the table is never locked.
bool Makeup_Dressup_View::isMakeupCategoryLocked(int category) const {
    for (int k = 1; k <= 3; ++k)
        if (Makeup_Lock_Category[k] == category && Makeup_Lock_Trophies[k] > Collected_Trophy) return true;
    return false;
}

bool Makeup_Dressup_View::isDressCategoryLocked(int category) const {
    for (int k = 1; k <= 5; ++k)
        if (Dress_Lock_Category[k] == category && Dress_Lock_Trophies[k] > Collected_Trophy) return true;
    return false;
}

bool Makeup_Dressup_View::isItemOwned(bool makeup, int category, int item) const {
    return eng::store().getInt(itemUnlockKey(makeup, category, item, Level_Categories)) == 1;
}

std::string Makeup_Dressup_View::dressUseTexture(int d, int item) const {
    // A category out of range gives an empty name instead of an index outside the tables.
    if (d < 1 || d > kDressCategories) return {};
    const std::string& prefix = Part_Prefix[Dress_Part_Index[d]];
    // Categories 1 and 2 have separate pictures per level, so the level number goes in front of
    // the item number.
    if (d == 1 || d == 2) return stringFormat("%s%d_%d.png", prefix.c_str(), Level_Categories, item);
    return stringFormat("%s%d.png", prefix.c_str(), item);
}

std::string Makeup_Dressup_View::dressThumbTexture(int d, int item) const {
    if (d < 1 || d > kDressCategories) return {};
    const std::string& prefix = Dress_Thumb_Prefix[d];
    if (d == 1 || d == 2) return stringFormat("%s%d_%d.png", prefix.c_str(), Level_Categories, item);
    return stringFormat("%s%d.png", prefix.c_str(), item);
}

float Makeup_Dressup_View::stripScale() {
    // The window in design units: 1.0 whenever the design resolution is set (exact fit).
    const eng::Size win = eng::director().getWinSize();
    const float w = win.width, h = win.height;
    // Measures against the short or the long design side according to the window's orientation. A
    // 640 by 1280 window gives 1.0 across and about 1.13 up, so the result is about 1.06.
    const float across = w / (h > w ? 640.f : 1136.f);
    const float up = h / (w > h ? 640.f : 1136.f);
    return (across + up) / 2.f;
}
