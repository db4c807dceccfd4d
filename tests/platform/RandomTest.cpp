/*
 * Checks the bounds and repeatability of the random stream, and how rounding treats halves and
 * extreme input. The generator is global, so a result depends on the last Seed and on the calls
 * made since.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Rounding.h"

namespace shoal {
namespace {

TEST(RandomTest, IntegerRangesExcludeAndFloatRangesIncludeTheUpperBound) {
    Random::Seed(7);
    // Without this the bounds would also hold for a generator that never gives 0.
    bool sawLow = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        const float f = Random::Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The width of this range is 4294967295, more than an int can hold.
    EXPECT_EQ(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) <
                  std::numeric_limits<int>::max(),
              true);
}

TEST(RandomTest, SameSeedSameStream) {
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    // A plain cast of 1e300 or NaN to int is undefined, so these are pinned to the largest int and
    // 0.
    const struct {
        double in;
        int out;
    } cases[] = {{0.5, 0},         {1.5, 2},  {2.5, 2},    {-0.5, 0},
                 {-1.5, -2},       {0.62, 1}, {2.4999, 2}, {1e300, std::numeric_limits<int>::max()},
                 {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    // Snapping to steps of 5: 12.5 / 5 is 2.5 and goes to 2, while 17.5 / 5 is 3.5 and goes to 4.
    EXPECT_EQ(RoundHalfEven(12.5 / 5) * 5, 10);
    EXPECT_EQ(RoundHalfEven(17.5 / 5) * 5, 20);
}

}  // namespace
}  // namespace shoal
