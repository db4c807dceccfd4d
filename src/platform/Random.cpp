/*
 * Keeps one random stream in a platform-tier service; the integer and float draws all advance it
 * through Next, so the same seed and the same calls repeat the same results.
 */
#include "platform/Random.h"

#include <cmath>

#include "platform/Services.h"

namespace shoal {
namespace {

// seed stays as given for CurrentSeed, while state moves on with each draw.
struct RandomState {
    uint64_t seed = 0x5eed5eedULL;
    uint64_t state = 0x5eed5eedULL;
};

RandomState& R() {
    return Locator<RandomState, ServiceTier::Platform>::value();
}

// splitmix64: small, fast, and every seed (including 0) gives a full-period stream.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    R().seed = seed;
    R().state = seed;
}

uint64_t Random::CurrentSeed() {
    return R().seed;
}

uint64_t Random::Next() {
    return SplitMix(R().state);
}

// An empty range returns without drawing, so it does not advance the stream.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as a span such as INT_MIN to INT_MAX overflows int. For Range(3,
    // 7) the span is 4, and a draw of 10 gives 3 + 2 = 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 are reachable.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (std::isnan(minInclusive) || std::isnan(maxInclusive)) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace shoal
