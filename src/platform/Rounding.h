#pragma once

#include <cmath>

namespace shoal {

// Nearest integer with halves to the even neighbour (1.5 -> 2, 2.5 -> 2), everywhere in the game.
inline double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

// Same, to int, saturating at the int range; NaN gives 0.
int RoundToInt(double value);

}  // namespace shoal
