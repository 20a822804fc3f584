// The opponent roster: its names, the empty entries, the stepping cycle and safe lookups of a
// damaged saved index.
#include "app/Roster.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/core/Log.h"

namespace {

class Roster : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& n : Avtar_Name) n.clear();
        Avtar_Name_Call();
    }
};

TEST_F(Roster, FillsIndicesOneToTwentySix) {
    const char* names[] = {"Hazel",  "Lily",   "Daisy",   "Juliet", "Lena",  "Nancy", "Nora",
                           "Ellie",  "Stella", "Elena",   "Ruby",   "Bella", "Emma",  "River",
                           "Reese",  "Sloane", "Jasmine", "Gemma",  "Sara",  "Zara",  "Kiara",
                           "Charli", "Danny",  "Jessica", "Lyra",   "Jolie"};
    for (int i = 1; i <= 26; ++i) EXPECT_EQ(Avtar_Name[i], names[i - 1]) << i;
    for (int i : {0, 27, 28, 29}) EXPECT_TRUE(Avtar_Name[i].empty()) << i;
}

TEST_F(Roster, StepsThroughTwoToTwentySix) {
    EXPECT_EQ(nextRosterIndex(2), 3);
    EXPECT_EQ(nextRosterIndex(25), 26);
    EXPECT_EQ(nextRosterIndex(26), 2);
    // A first mode selection: eleven steps from 2 end on "Emma".
    int n = 2;
    for (int step = 0; step < 11; ++step) n = nextRosterIndex(n);
    EXPECT_EQ(n, 13);
    EXPECT_EQ(rosterName(n), "Emma");
}

TEST_F(Roster, OutOfRangeIndexReadsAnEmptyNameSilently) {
    EXPECT_EQ(rosterName(2), "Lily");
    EXPECT_EQ(rosterName(29), "");
    eng::clearCapturedLog();
    for (int index : {30, -1, 1000000, 30}) EXPECT_EQ(rosterName(index), "") << index;
    // The game's log carries only its two named lines.
    EXPECT_TRUE(eng::capturedLogLines().empty());
}

}  // namespace
