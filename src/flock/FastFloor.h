#pragma once

#include <cmath>
#include <cstdint>

namespace shoal {

// floor without the library call (the baseline instruction set has no rounding instruction); the same
// value as std::floor.
inline float FastFloor(float v) {
    if (!(std::fabs(v) < 2147483648.0f)) return std::floor(v);
    const float t = static_cast<float>(static_cast<int32_t>(v));
    return t > v ? t - 1.0f : t;
}

}  // namespace shoal
