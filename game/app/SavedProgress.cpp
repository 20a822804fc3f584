// Key building and count arithmetic for saved progress.
#include "app/SavedProgress.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

// Builds saved-progress keys and tells from a key's text which type it is read as. Item keys get
// their numbers through stringFormat, while level and hint keys keep a literal %d with the number
// appended. savedKeyType must know both shapes, so a new key needs an entry there or it comes back
// as Unknown.
std::string stringFormat(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    // The first vsnprintf uses up ap, so a second pass needs its own copy, taken beforehand.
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
        // vsnprintf also writes a terminating zero: 300 characters need 301 bytes, and the next
        // resize drops the extra one.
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
    // With slot 4, level category 5 gives Dress_unlock_5_2_4 and 3 gives Bottom_unlock_3_2_4.
    if (isDressLevel(levelCategories)) return stringFormat(key::Dress_unlock, levelCategories, 2, slot);
    return stringFormat(key::Bottom_unlock, levelCategories, 2, slot);
}

namespace {

// The decimal number that follows `prefix` in `key` and ends it, written as the game writes one
// (no sign, no leading zero); -1 when there is none.
int numberAfter(const std::string& key, const std::string& prefix) {
    if (key.rfind(prefix, 0) != 0) return -1;
    const std::string digits = key.substr(prefix.size());
    if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) return -1;
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    return std::stoi(digits);
}

// Splits "A_B" or "A_B_C" (numbers as the game writes them) into `out`; false when `text` is not
// exactly `count` such numbers.
bool numbersOf(const std::string& text, size_t count, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('_', start), text.size());
        const int n = numberAfter(text.substr(start, end - start), "");
        if (n < 0) return false;
        out.push_back(n);
        start = end + 1;
    }
    return out.size() == count;
}

}  // namespace

SavedKeyForm savedKeyForm(const std::string& k) {
    constexpr double kIntMax = std::numeric_limits<int>::max();
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    auto bounded = [](SavedType type, double lo, double hi) { return SavedKeyForm{type, lo, hi, true}; };
    for (const char* b :
         {key::First_Time, key::SoundOn, key::MusicOn, key::First_Time_Hint, key::Unlock_Seeded})
        if (k == b) return SavedKeyForm{SavedType::Bool};
    // Coins, trophies and started competitions only ever count up from 0 (a purchase never
    // takes coins below 0).
    if (k == key::COIN_STORE || k == key::TROPHY_STORE || k == key::Winner_Generate)
        return bounded(SavedType::Int, 0, kIntMax);
    // The opponent roster's indices.
    if (k == key::Avatar_Name_NO) return bounded(SavedType::Int, 2, 26);
    // Percent of the way to the next level: 0, 33, 66, 99.
    if (k == key::Trophy_Progress) return bounded(SavedType::Float, 0, 99);
    // Percent of the level path: 4 per win, past 100 after the 25th.
    if (k == key::Line_Progress_PER) return bounded(SavedType::Float, 0, std::numeric_limits<float>::max());
    // The appended and formatted forms, read only with the numbers the game writes into them.
    const SavedKeyForm none;
    if (k.rfind(key::Level_NO_Unlock, 0) == 0)
        return in(numberAfter(k, key::Level_NO_Unlock), 1, 8) ? bounded(SavedType::Int, 0, 1) : none;
    // 1.0 once the hint has been shown.
    if (k.rfind(key::First_Time_Hint_Appended, 0) == 0)
        return in(numberAfter(k, key::First_Time_Hint_Appended), 1, 7) ? bounded(SavedType::Float, 0, 1)
                                                                       : none;
    // Item locks: 0 locked, 1 owned.
    std::vector<int> n;
    const std::string other = "Other_Item_unlock_";
    if (k.rfind(other, 0) == 0)
        return numbersOf(k.substr(other.size()), 2, n) && in(n[0], 1, 9) && in(n[1], 0, 10)
                   ? bounded(SavedType::Int, 0, 1)
                   : none;
    for (const std::string prefix : {"Top_unlock_", "Dress_unlock_", "Bottom_unlock_"}) {
        if (k.rfind(prefix, 0) != 0) continue;
        return numbersOf(k.substr(prefix.size()), 3, n) && in(n[0], 1, 5) && in(n[1], 1, 9) && in(n[2], 0, 10)
                   ? bounded(SavedType::Int, 0, 1)
                   : none;
    }
    return none;
}
