#include "missions/MissionProgress.h"

#include <algorithm>
#include <cstdint>

namespace shoal {

int MissionProgress::Amount(int value) const {
    const int64_t range = static_cast<int64_t>(endValue) - startValue;
    const int64_t done = static_cast<int64_t>(value) - startValue;
    return static_cast<int>(std::clamp<int64_t>(std::min(range, done), INT32_MIN, INT32_MAX));
}

float MissionProgress::Fill(int value) const {
    const int64_t range = static_cast<int64_t>(endValue) - startValue;
    if (range <= 0) return 1.0f;
    return std::clamp(static_cast<float>(static_cast<double>(Amount(value)) / static_cast<double>(range)), 0.0f, 1.0f);
}

}  // namespace shoal
