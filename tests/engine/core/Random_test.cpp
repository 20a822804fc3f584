// The shared random engine's exact output: a seed must replay the same game on every platform, so
// the first draws for two seeds are pinned here. The numbers were worked out once by hand-coding
// MT19937 (init_genrand seeding) and the unbiased range draw (reject the top partial bucket of the
// 32-bit output, then lo + r % range); any change to either shows up as a changed row.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

struct DrawCase {
    uint32_t seed;
    int lo, hi;
    std::vector<int> first;  // the first draws of a fresh engine, in order
};

const DrawCase kDraws[] = {
    // 5489 is the Mersenne Twister's default seed, 12345 the test harness's.
    {5489u, 10, 14, {12, 12, 14, 10, 14}},
    {5489u, 2, 4, {4, 2, 4, 4, 3}},
    {5489u, 1, 100, {13, 3, 35, 86, 5}},
    {5489u, 0, 1, {0, 0, 0, 1, 0}},
    {5489u, -5, 5, {1, -2, 5, 4, -1}},
    {5489u, INT_MIN, INT_MAX, {1351727964, -1565614346, 1742863086, 1438850937, -1602079444}},
    {12345u, 10, 14, {10, 11, 10, 13, 14}},
    {12345u, 2, 4, {2, 2, 2, 2, 2}},
    {12345u, 1, 100, {91, 82, 86, 54, 85}},
    {12345u, 0, 1, {0, 1, 1, 1, 0}},
    {12345u, -5, 5, {3, -1, -5, 0, 0}},
    {12345u, INT_MIN, INT_MAX, {1845187042, 1675701733, -788660963, -1586100095, -1357558364}},
};

TEST(Random, FirstDrawsOfTwoSeedsArePinned) {
    for (const auto& c : kDraws) {
        eng::Random random(c.seed);
        std::vector<int> got;
        for (size_t i = 0; i < c.first.size(); ++i) got.push_back(random.uniformInt(c.lo, c.hi));
        EXPECT_EQ(got, c.first) << "seed " << c.seed << ", range " << c.lo << ".." << c.hi;
    }
}

TEST(Random, RawOutputIsTheStandardMersenneTwister) {
    const struct {
        uint32_t seed;
        std::vector<uint32_t> first;
    } cases[] = {{5489u, {3499211612u, 581869302u, 3890346734u}},
                 {12345u, {3992670690u, 3823185381u, 1358822685u}}};
    for (const auto& c : cases) {
        eng::Random random(c.seed);
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.first.size(); ++i) got.push_back(random.next());
        EXPECT_EQ(got, c.first) << "seed " << c.seed;
    }
    // The check value every conforming mt19937 gives: the 10000th output of the default seed.
    eng::Random random(5489u);
    for (int i = 1; i < 10000; ++i) random.next();
    EXPECT_EQ(random.next(), 4123659995u);
}

TEST(Random, MixedRangesAndSwappedBoundsFollowOneSequence) {
    // Draws of different ranges share the one sequence, as the game's do; lo > hi swaps the bounds.
    eng::Random random(12345u);
    const std::vector<int> got = {random.uniformInt(10, 14), random.uniformInt(2, 4),
                                  random.uniformInt(1, 100), random.uniformInt(-5, 5),
                                  random.uniformInt(4, 2)};
    EXPECT_EQ(got, (std::vector<int>{10, 2, 86, 0, 2}));
    // Reseeding starts the sequence again.
    random.seed(12345u);
    EXPECT_EQ(random.uniformInt(10, 14), 10);
}

}  // namespace
