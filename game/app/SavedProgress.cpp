// Key building and count arithmetic for saved progress.
#include "app/SavedProgress.h"

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <regex>

std::string stringFormat(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof buf) {
        out.assign(buf, static_cast<size_t>(n));
    } else {
        // Rare long texts: format again into a buffer of the right size.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

int addToCount(int count, int amount) {
    const long long sum = static_cast<long long>(count) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::string levelUnlockKey(int level) {
    return std::string(key::Level_NO_Unlock) + std::to_string(level);
}

std::string firstTimeHintKey(int makeupCategory) {
    return std::string(key::First_Time_Hint_Appended) + std::to_string(makeupCategory);
}

std::string itemUnlockKey(bool makeupCategory, int category, int slot, int levelCategories) {
    if (makeupCategory || category >= 3) return stringFormat(key::Other_Item_unlock, category, slot);
    if (category == 1) return stringFormat(key::Top_unlock, levelCategories, 1, slot);
    if (isDressLevel(levelCategories)) return stringFormat(key::Dress_unlock, levelCategories, 2, slot);
    return stringFormat(key::Bottom_unlock, levelCategories, 2, slot);
}

SavedType savedKeyType(const std::string& k) {
    for (const char* b :
         {key::First_Time, key::SoundOn, key::MusicOn, key::First_Time_Hint, key::Unlock_Seeded})
        if (k == b) return SavedType::Bool;
    for (const char* i : {key::COIN_STORE, key::TROPHY_STORE, key::Winner_Generate, key::Avatar_Name_NO})
        if (k == i) return SavedType::Int;
    if (k == key::Trophy_Progress || k == key::Line_Progress_PER) return SavedType::Float;
    // The formatted and appended forms.
    static const std::regex intKeys(
        "Level_NO_Unlock_%d[0-9]+|Other_Item_unlock_-?[0-9]+_-?[0-9]+|"
        "(Top|Dress|Bottom)_unlock_-?[0-9]+_-?[0-9]+_-?[0-9]+");
    static const std::regex floatKeys("First_Time_Hint_%d-?[0-9]+");
    if (std::regex_match(k, intKeys)) return SavedType::Int;
    if (std::regex_match(k, floatKeys)) return SavedType::Float;
    return SavedType::Unknown;
}
