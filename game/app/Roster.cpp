// The opponent roster and its stepping rule.
#include "app/Roster.h"

#include <set>

#include "app/Globals.h"
#include "engine/runtime/Log.h"

void Avtar_Name_Call() {
    static const char* const kNames[27] = {"",      "Hazel",  "Lily",   "Daisy",   "Juliet", "Lena",  "Nancy",
                                           "Nora",  "Ellie",  "Stella", "Elena",   "Ruby",   "Bella", "Emma",
                                           "River", "Reese",  "Sloane", "Jasmine", "Gemma",  "Sara",  "Zara",
                                           "Kiara", "Charli", "Danny",  "Jessica", "Lyra",   "Jolie"};
    for (int i = 1; i <= 26; ++i) Avtar_Name[i] = kNames[i];
}

const std::string& rosterName(int index) {
    static const std::string kEmpty;
    if (index >= 0 && index < 30) return Avtar_Name[index];
    // A damaged save may hold any number: never read outside the roster, and say so once.
    static std::set<int> reported;
    if (reported.insert(index).second) eng::log("roster index %d out of range; showing no name", index);
    return kEmpty;
}

int nextRosterIndex(int index) {
    return index > 25 ? 2 : index + 1;
}
