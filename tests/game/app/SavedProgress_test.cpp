// Saved-progress keys: their exact texts, the appended and formatted forms, and which key governs
// an item.
#include "app/SavedProgress.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

// The %d marks are compared as plain characters here: the constants are raw texts, and whether a
// number is later put into them or appended after them is up to the helpers tested below.
TEST(SavedKeys, TextsAreTheStoredOnes) {
    // Stored progress depends on these exact texts.
    const std::map<std::string, std::string> expected = {
        {key::First_Time, "First_Time"},
        {key::SoundOn, "SoundOn"},
        {key::MusicOn, "MusicOn"},
        {key::COIN_STORE, "COIN_STORE"},
        {key::TROPHY_STORE, "TROPHY_STORE"},
        {key::Winner_Generate, "Winner_Generate"},
        {key::Trophy_Progress, "Trophy_Progress"},
        {key::Line_Progress_PER, "Line_Progress_PER"},
        {key::Level_NO_Unlock, "Level_NO_Unlock_%d"},
        {key::Avatar_Name_NO, "Avatar_Name_NO"},
        {key::Other_Item_unlock, "Other_Item_unlock_%d_%d"},
        {key::Top_unlock, "Top_unlock_%d_%d_%d"},
        {key::Dress_unlock, "Dress_unlock_%d_%d_%d"},
        {key::Bottom_unlock, "Bottom_unlock_%d_%d_%d"},
        {key::First_Time_Hint, "First_Time_Hint"},
        {key::First_Time_Hint_Appended, "First_Time_Hint_%d"},
        {key::Unlock_Seeded, "Unlock_Seeded"},
    };
    for (const auto& [actual, text] : expected) EXPECT_EQ(actual, text);
}

// The level and hint keys get their number stuck on after the untouched pattern, so level 3 is
// stored under "Level_NO_Unlock_%d3". Formatting the pattern instead would give
// "Level_NO_Unlock_3", a different key, and progress saved under the old text would no longer be
// found. The item pattern does go through stringFormat, hence the contrast in the last check.
TEST(SavedKeys, AppendedFormsKeepThePercentD) {
    EXPECT_EQ(levelUnlockKey(3), "Level_NO_Unlock_%d3");
    EXPECT_EQ(levelUnlockKey(8), "Level_NO_Unlock_%d8");
    EXPECT_EQ(firstTimeHintKey(4), "First_Time_Hint_%d4");
    EXPECT_EQ(stringFormat(key::Other_Item_unlock, 3, 5), "Other_Item_unlock_3_5");
}

// The result is 602 characters long, so a formatter that cut its text at a small fixed buffer
// would fail here.
TEST(SavedKeys, StringFormatHandlesLongTexts) {
    const std::string longWord(600, 'x');
    EXPECT_EQ(stringFormat("%s_%d", longWord.c_str(), 7), longWord + "_7");
}

// Makeup items, and dress-up categories from 3 up, use the Other_Item pattern with category and
// slot. Dress-up 1 is a Top and puts the level first, so category 1, slot 2, level 4 gives
// Top_unlock_4_1_2. Dress-up 2 depends on the level: 2 and 5 give a Dress key, while 1, 3 and 4
// give a Bottom key.
TEST(SavedKeys, ItemUnlockKeyFollowsCategoryAndLevel) {
    struct Case {
        bool makeup;
        int category, slot, levelCategories;
        const char* key;
    };
    const Case cases[] = {
        {true, 1, 0, 1, "Other_Item_unlock_1_0"},
        {true, 2, 10, 5, "Other_Item_unlock_2_10"},
        // Makeup 3..7 and dress-up 3..7 share their keys.
        {true, 4, 3, 1, "Other_Item_unlock_4_3"},
        {false, 4, 3, 1, "Other_Item_unlock_4_3"},
        {false, 9, 7, 3, "Other_Item_unlock_9_7"},
        {false, 1, 2, 4, "Top_unlock_4_1_2"},
        {false, 1, 9, 2, "Top_unlock_2_1_9"},
        {false, 2, 5, 2, "Dress_unlock_2_2_5"},
        {false, 2, 0, 5, "Dress_unlock_5_2_0"},
        {false, 2, 5, 3, "Bottom_unlock_3_2_5"},
        {false, 2, 1, 1, "Bottom_unlock_1_2_1"},
        {false, 2, 6, 4, "Bottom_unlock_4_2_6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemUnlockKey(c.makeup, c.category, c.slot, c.levelCategories), c.key)
            << "makeup " << c.makeup << " category " << c.category << " slot " << c.slot << " level "
            << c.levelCategories;
    }
}

}  // namespace
