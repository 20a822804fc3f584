// The value logic both stores share (SQLite natively, localStorage in the browser).
#include "engine/store/StoreValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using eng::storage::Value;

// In C++, casting a float that lies outside int's range, or a NaN, is undefined behaviour, so
// asInt has to sort those out before it casts.
TEST(StoreValueTest, IntReadOfAFloatIsDefinedForEveryFloat) {
    struct Case {
        float stored;
        int expected;
    };
    // 3e9 is above 2147483647 and reads as that limit; infinities go the same way as other values
    // out of range.
    const Case cases[] = {
        {-2.75f, -2},                              // truncates toward zero, like a C cast
        {3e9f, std::numeric_limits<int>::max()},   // past the top
        {-3e9f, std::numeric_limits<int>::min()},  // past the bottom
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 77},  // no number at all: the fallback
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Built from a float, so the variant holds a float and asInt has to convert it.
        const Value v = c.stored;
        EXPECT_EQ(eng::storage::asInt(&v, 77), c.expected);
    }
}

// A null pointer is what a store's find() gives for a missing key, so its result can be passed
// straight to these readers.
TEST(StoreValueTest, MissingValueReadsAsTheFallback) {
    EXPECT_TRUE(eng::storage::asBool(nullptr, true));
    EXPECT_EQ(eng::storage::asInt(nullptr, -4), -4);
    EXPECT_EQ(eng::storage::asFloat(nullptr, 0.25f), 0.25f);
}

// Plain == would give the opposite answer in the first two checks: NaN is unequal to itself, and
// 0.0f equals -0.0f.
TEST(StoreValueTest, SameValueComparesFloatsBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(eng::storage::sameValue(Value{nan}, Value{nan}));
    EXPECT_FALSE(eng::storage::sameValue(Value{0.0f}, Value{-0.0f}));
    EXPECT_FALSE(eng::storage::sameValue(Value{1}, Value{true}));  // same number, other type
    EXPECT_FALSE(eng::storage::sameValue(Value{1}, Value{1.0f}));
    EXPECT_TRUE(eng::storage::sameValue(Value{7}, Value{7}));
}

TEST(StoreValueTest, TextReadsBackToTheSameValue) {
    EXPECT_EQ(eng::storage::valueText(Value{true}), "true");
    EXPECT_EQ(eng::storage::valueText(Value{false}), "false");
    EXPECT_EQ(eng::storage::valueText(Value{-2147483647 - 1}), "-2147483648");
    const float third = 1.0f / 3.0f;
    // Exact equality on purpose: one third has no finite binary form, so a text with too few
    // digits would read back as a neighbouring float.
    EXPECT_EQ(std::strtof(eng::storage::valueText(Value{third}).c_str(), nullptr), third);
}
