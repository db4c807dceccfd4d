#pragma once

#include <cstdint>

namespace shoal {

// The run-wide random source. Seeded once per run (--seed); integer ranges exclude the upper
// bound, float ranges include it. Game thread only.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();

    // [minInclusive, maxExclusive); returns minInclusive when the range is empty or reversed.
    static int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1]
    static float Value();

private:
    static uint64_t Next();
};

}  // namespace shoal
