/*
 * Turns a counter value into progress between a start and an end value, as an amount and as a bar
 * fill from 0 to 1. From 10 to 30, a value of 25 gives 15 and 0.75.
 */
#include "missions/MissionProgress.h"

#include <algorithm>
#include <cstdint>

namespace shoal {
namespace {
// In 64 bits: a range across the whole int span must not wrap.
int64_t Range(const MissionProgress& progress) {
    return static_cast<int64_t>(progress.endValue) - progress.startValue;
}
int64_t Done(const MissionProgress& progress, int value) {
    // Capped only at the top: a value below the start gives a negative amount, which Fill shows as
    // 0.
    return std::min(Range(progress), static_cast<int64_t>(value) - progress.startValue);
}
}  // namespace

int MissionProgress::Amount(int value) const {
    return static_cast<int>(std::clamp<int64_t>(Done(*this, value), INT32_MIN, INT32_MAX));
}

float MissionProgress::Fill(int value) const {
    const int64_t range = Range(*this);
    // An empty or reversed range counts as complete, which also avoids dividing by zero.
    if (range <= 0) return 1.0f;
    const double fill = static_cast<double>(Done(*this, value)) / static_cast<double>(range);
    return static_cast<float>(std::clamp(fill, 0.0, 1.0));
}

}  // namespace shoal
