// Saved-progress key texts and the few rules that build keys. Stored progress depends on these
// exact texts, including the appended forms such as "Level_NO_Unlock_%d3".
#pragma once

#include <string>

namespace key {
inline constexpr const char* First_Time = "First_Time";
inline constexpr const char* SoundOn = "SoundOn";
inline constexpr const char* MusicOn = "MusicOn";
inline constexpr const char* COIN_STORE = "COIN_STORE";
inline constexpr const char* TROPHY_STORE = "TROPHY_STORE";
inline constexpr const char* Winner_Generate = "Winner_Generate";
inline constexpr const char* Trophy_Progress = "Trophy_Progress";
inline constexpr const char* Line_Progress_PER = "Line_Progress_PER";
inline constexpr const char* Level_NO_Unlock = "Level_NO_Unlock_%d";  // used with the number appended
inline constexpr const char* Avatar_Name_NO = "Avatar_Name_NO";
inline constexpr const char* Other_Item_unlock = "Other_Item_unlock_%d_%d";
inline constexpr const char* Top_unlock = "Top_unlock_%d_%d_%d";
inline constexpr const char* Dress_unlock = "Dress_unlock_%d_%d_%d";
inline constexpr const char* Bottom_unlock = "Bottom_unlock_%d_%d_%d";
inline constexpr const char* First_Time_Hint = "First_Time_Hint";
inline constexpr const char* First_Time_Hint_Appended =
    "First_Time_Hint_%d";  // used with the number appended
inline constexpr const char* Unlock_Seeded = "Unlock_Seeded";
}  // namespace key

// printf-style formatting for keys and file names ("MV_BG_%d.png").
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
stringFormat(const char* fmt, ...);

// "Level_NO_Unlock_%d" followed by n: level 3 is the key Level_NO_Unlock_%d3.
std::string levelUnlockKey(int level);
// "First_Time_Hint_%d" followed by the makeup category: First_Time_Hint_%d4.
std::string firstTimeHintKey(int makeupCategory);
// The key that says whether item `slot` (0..10) of a category is owned (exactly 1 = owned):
// makeup categories 1..7 and dress-up categories 3..9 use "Other_Item_unlock_%d_%d"; dress-up 1
// tops "Top_unlock" (Level_Categories, 1, slot); dress-up 2 "Dress_unlock" on dress levels
// (Level_Categories 2 or 5), else "Bottom_unlock" (Level_Categories, 2, slot).
std::string itemUnlockKey(bool makeupCategory, int category, int slot, int levelCategories);
// The type the game reads a saved key as (Unknown: not a key of the game, or one of its forms with
// numbers it never writes there) and, when `bounded`, the values it ever writes: whole numbers or
// decimals in [lo, hi].
enum class SavedType { Bool, Int, Float, Unknown };
struct SavedKeyForm {
    SavedType type = SavedType::Unknown;
    double lo = 0.0, hi = 0.0;
    bool bounded = false;
};
SavedKeyForm savedKeyForm(const std::string& key);

// A dress level shows a full dress instead of top and bottom.
inline bool isDressLevel(int levelCategories) {
    return levelCategories == 2 || levelCategories == 5;
}

// Adds `amount` to a saved count (coins, trophies, competitions started) without overflowing a
// 32-bit int: the sum stops at INT_MAX (or INT_MIN), so a huge saved count never turns negative.
int addToCount(int count, int amount);
