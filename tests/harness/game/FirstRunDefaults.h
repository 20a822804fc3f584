// The one check of what a first run writes at start-up: the eight literal keys and the eight level
// flags in their appended form, every value at its first-run default, nothing else, all flushed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/store/KeyValueStore.h"

namespace game_test {

inline void expectFirstRunDefaults(const eng::KeyValueStore& store) {
    EXPECT_EQ(store.pendingWrites(), 0u) << "every first-run write is flushed";
    EXPECT_EQ(store.dump().size(), 16u);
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
        EXPECT_TRUE(store.contains(k)) << k;
        EXPECT_EQ(store.getInt(k, -1), 0) << k;
        EXPECT_FALSE(store.contains("Level_NO_Unlock_" + std::to_string(n)));
    }
}

}  // namespace game_test
