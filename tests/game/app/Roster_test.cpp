// The opponent roster: its names, the empty entries, the stepping cycle and safe lookups of a
// damaged saved index.
#include "app/Roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Globals.h"
#include "engine/runtime/Log.h"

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
    EXPECT_EQ(Next_Roster_Index(2), 3);
    EXPECT_EQ(Next_Roster_Index(25), 26);
    EXPECT_EQ(Next_Roster_Index(26), 2);
    // A first mode selection: eleven steps from 2 end on "Emma".
    int n = 2;
    for (int step = 0; step < 11; ++step) n = Next_Roster_Index(n);
    EXPECT_EQ(n, 13);
    EXPECT_EQ(Roster_Name(n), "Emma");
}

TEST_F(Roster, OutOfRangeIndexReadsAnEmptyNameAndIsLoggedOnce) {
    EXPECT_EQ(Roster_Name(2), "Lily");
    EXPECT_EQ(Roster_Name(29), "");
    eng::clearCapturedLog();
    for (int index : {30, -1, 1000000, 30}) EXPECT_EQ(Roster_Name(index), "") << index;
    const auto lines = eng::capturedLogLines();
    const auto mentions = [&](const std::string& what) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    EXPECT_EQ(mentions("roster index 30 "), 1);
    EXPECT_EQ(mentions("roster index -1 "), 1);
    EXPECT_EQ(mentions("roster index 1000000 "), 1);
}

}  // namespace
