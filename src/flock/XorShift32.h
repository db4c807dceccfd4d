#pragma once

#include <cstdint>

namespace shoal {

// The game's seeded generator: xorshift-32 with shifts 13, 17 and 5. A draw takes the current state
// and then advances it once, so the first draw after seeding is the seed itself. Values a fixed seed
// gives are part of the game (schools and map cells look the same for the same seed).
class XorShift32 {
public:
    // State 0 never leaves 0; such a seed takes this fixed state instead.
    static constexpr uint32_t kZeroSeedState = 0x6E624EB7u;

    explicit XorShift32(uint32_t seed = 1) : _state(seed == 0 ? kZeroSeedState : seed) {}

    uint32_t State() const { return _state; }

    uint32_t NextUInt() {
        const uint32_t v = _state;
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return v;
    }
    // [0, 1) from the top 23 bits.
    float NextFloat() { return static_cast<float>(NextUInt() >> 9) * (1.0f / 8388608.0f); }
    // [a, b)
    float NextFloat(float a, float b) { return a + NextFloat() * (b - a); }
    // [0, n): the high half of state × n.
    int32_t NextInt(int32_t n) {
        return static_cast<int32_t>((static_cast<uint64_t>(NextUInt()) * static_cast<uint32_t>(n)) >> 32);
    }
    // [a, b)
    int32_t NextInt(int32_t a, int32_t b) { return a + NextInt(b - a); }

private:
    uint32_t _state;
};

}  // namespace shoal
