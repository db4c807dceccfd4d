/*
 * Rounds doubles to int under the current floating-point rounding mode, which by default sends
 * halves to even.
 */
#include "platform/Rounding.h"

#include <cfenv>
#include <limits>

namespace shoal {

int RoundToInt(double value) {
    // NaN would fail both range checks below and reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace shoal
