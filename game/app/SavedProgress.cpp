// Key building for saved progress.
#include "app/SavedProgress.h"

#include <cstdarg>
#include <cstdio>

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
