// The opponent roster and its stepping rule.
#include "app/Roster.h"

#include "app/Globals.h"

void Avtar_Name_Call() {
    static const char* const kNames[27] = {"",      "Hazel",  "Lily",   "Daisy",   "Juliet", "Lena",  "Nancy",
                                           "Nora",  "Ellie",  "Stella", "Elena",   "Ruby",   "Bella", "Emma",
                                           "River", "Reese",  "Sloane", "Jasmine", "Gemma",  "Sara",  "Zara",
                                           "Kiara", "Charli", "Danny",  "Jessica", "Lyra",   "Jolie"};
    for (int i = 1; i <= 26; ++i) Avtar_Name[i] = kNames[i];
}

const std::string& rosterName(int index) {
    static const std::string kEmpty;
    // A damaged save may hold any number: never read outside the roster. The game's log carries
    // only its two named lines, so this says nothing.
    if (index >= 0 && index < 30) return Avtar_Name[index];
    return kEmpty;
}

int nextRosterIndex(int index) {
    return index > 25 ? 2 : index + 1;
}
