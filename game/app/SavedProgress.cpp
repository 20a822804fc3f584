// Key building for saved progress.
#include "app/SavedProgress.h"

#include <cstdarg>
#include <cstdio>

std::string StringFormat(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

std::string Level_Unlock_Key(int level) { return std::string(key::Level_NO_Unlock) + std::to_string(level); }

std::string First_Time_Hint_Key(int makeupCategory) {
    return std::string(key::First_Time_Hint_Appended) + std::to_string(makeupCategory);
}

std::string Item_Unlock_Key(bool makeupCategory, int category, int slot, int levelCategories) {
    if (makeupCategory || category >= 3) return StringFormat(key::Other_Item_unlock, category, slot);
    if (category == 1) return StringFormat(key::Top_unlock, levelCategories, 1, slot);
    if (Is_Dress_Level(levelCategories)) return StringFormat(key::Dress_unlock, levelCategories, 2, slot);
    return StringFormat(key::Bottom_unlock, levelCategories, 2, slot);
}
