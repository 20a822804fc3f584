// The first-run writes of saved progress: the start-up defaults and the item-unlock seeding.
// Every write is followed by a flush, and each block is one commit: a process killed half-way
// keeps a block whole or not at all.
#pragma once

namespace eng {
class KeyValueStore;
}

// Start-up block: "First_Time" first, then the switches, counters, progress values and the eight
// level flags in their appended form (Level_NO_Unlock_%d1 .. Level_NO_Unlock_%d8). A default is
// written only where its key is absent: a store whose "First_Time" row was lost keeps its progress
// (and the log says what was found).
void writeFirstRunDefaults(eng::KeyValueStore& store);

// The loading screen's seeding: "Avatar_Name_NO" = avatarNameNo, then for c 1..9, j 0..10 the
// two-number key twice and the three-number families k 1..5 (Dress, Top, Bottom), locked (0) for
// slots 3, 5, 7, 9 and unlocked (1) otherwise. Its last write is "Unlock_Seeded" = true, so the
// flag is durable only once every key before it is: a run killed earlier seeds again.
void writeUnlockSeeding(eng::KeyValueStore& store, int avatarNameNo);

// Slot j of a seeded family starts locked.
inline bool seededLocked(int slot) {
    return slot == 3 || slot == 5 || slot == 7 || slot == 9;
}
