// Saved-progress keys: their exact texts, the appended and formatted forms, which key governs an
// item, and the first-run values written at start-up and by the unlock seeding.
#include "app/SavedProgress.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/First_Run.h"
#include "engine/store/KeyValueStore.h"

namespace {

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

TEST(SavedKeys, AppendedFormsKeepThePercentD) {
    EXPECT_EQ(Level_Unlock_Key(3), "Level_NO_Unlock_%d3");
    EXPECT_EQ(Level_Unlock_Key(8), "Level_NO_Unlock_%d8");
    EXPECT_EQ(First_Time_Hint_Key(4), "First_Time_Hint_%d4");
    EXPECT_EQ(StringFormat(key::Other_Item_unlock, 3, 5), "Other_Item_unlock_3_5");
}

TEST(SavedKeys, StringFormatHandlesLongTexts) {
    const std::string longWord(600, 'x');
    EXPECT_EQ(StringFormat("%s_%d", longWord.c_str(), 7), longWord + "_7");
}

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
        EXPECT_EQ(Item_Unlock_Key(c.makeup, c.category, c.slot, c.levelCategories), c.key)
            << "makeup " << c.makeup << " category " << c.category << " slot " << c.slot << " level "
            << c.levelCategories;
    }
}

class FirstRunWrites : public ::testing::Test {
protected:
    void SetUp() override { store.openInMemory(); }
    std::map<std::string, std::string> dumped() const {
        std::map<std::string, std::string> out;
        for (const auto& [k, v] : store.dump()) out[k] = v;
        return out;
    }
    eng::KeyValueStore store;
};

TEST_F(FirstRunWrites, DefaultsAreTheEightLiteralsAndTheEightLevelFlags) {
    Write_First_Run_Defaults(store);
    EXPECT_EQ(store.pendingWrites(), 0u) << "every write is flushed";
    const auto keys = dumped();
    EXPECT_EQ(keys.size(), 16u);
    EXPECT_TRUE(store.getBool("First_Time"));
    EXPECT_TRUE(store.getBool("SoundOn"));
    EXPECT_TRUE(store.getBool("MusicOn"));
    for (const char* k :
         {"COIN_STORE", "TROPHY_STORE", "Winner_Generate", "Trophy_Progress", "Line_Progress_PER"}) {
        EXPECT_TRUE(store.contains(k)) << k;
    }
    EXPECT_EQ(store.getInt("COIN_STORE", -1), 0);
    EXPECT_EQ(store.getFloat("Line_Progress_PER", -1.f), 0.f);
    for (int n = 1; n <= 8; ++n) {
        const std::string k = "Level_NO_Unlock_%d" + std::to_string(n);
        ASSERT_TRUE(store.contains(k)) << k;
        EXPECT_EQ(store.getInt(k, -1), 0) << k;
        EXPECT_FALSE(store.contains("Level_NO_Unlock_" + std::to_string(n)));
    }
}

TEST_F(FirstRunWrites, SeedingWritesEveryFamilyWithSlotsThreeFiveSevenNineLocked) {
    Write_Unlock_Seeding(store, 2);
    EXPECT_EQ(store.pendingWrites(), 0u) << "every write is flushed";

    const auto keys = dumped();
    size_t other = 0, top = 0, dress = 0, bottom = 0;
    for (const auto& [k, v] : keys) {
        other += k.rfind("Other_Item_unlock_", 0) == 0;
        top += k.rfind("Top_unlock_", 0) == 0;
        dress += k.rfind("Dress_unlock_", 0) == 0;
        bottom += k.rfind("Bottom_unlock_", 0) == 0;
    }
    EXPECT_EQ(other, 99u);
    EXPECT_EQ(top, 495u);
    EXPECT_EQ(dress, 495u);
    EXPECT_EQ(bottom, 495u);
    // The four families, the roster index and the flag, nothing else.
    EXPECT_EQ(keys.size(), 99u + 3u * 495u + 2u);
    EXPECT_EQ(store.getInt("Avatar_Name_NO"), 2);
    EXPECT_TRUE(store.getBool("Unlock_Seeded"));

    struct Spot {
        const char* key;
        int value;
    };
    const Spot spots[] = {
        {"Other_Item_unlock_1_0", 1}, {"Other_Item_unlock_1_3", 0}, {"Other_Item_unlock_9_10", 1},
        {"Other_Item_unlock_4_9", 0}, {"Top_unlock_1_1_0", 1},      {"Top_unlock_5_9_5", 0},
        {"Top_unlock_3_1_8", 1},      {"Dress_unlock_2_2_7", 0},    {"Dress_unlock_5_2_4", 1},
        {"Bottom_unlock_3_2_9", 0},   {"Bottom_unlock_1_2_10", 1},  {"Bottom_unlock_4_6_6", 1},
    };
    for (const auto& s : spots) {
        ASSERT_TRUE(store.contains(s.key)) << s.key;
        EXPECT_EQ(store.getInt(s.key, -1), s.value) << s.key;
    }
    EXPECT_FALSE(store.contains("Other_Item_unlock_10_0"));
    EXPECT_FALSE(store.contains("Top_unlock_6_1_0"));
    EXPECT_FALSE(store.contains("Top_unlock_1_1_11"));
}

TEST_F(FirstRunWrites, SeedingStoresTheRosterIndexItIsGiven) {
    Write_Unlock_Seeding(store, 17);
    EXPECT_EQ(store.getInt("Avatar_Name_NO"), 17);
}

}  // namespace
