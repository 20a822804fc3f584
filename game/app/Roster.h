// The opponent roster: 30 names, indices 1..26 filled at every start.
#pragma once

#include <string>

// Assigns the 26 names to Avtar_Name[1..26].
void Avtar_Name_Call();
// Roster entry at `index`; an index outside 0..29 gives "".
const std::string& rosterName(int index);
// One name step: 2 if the index is above 25, else index + 1.
int nextRosterIndex(int index);
