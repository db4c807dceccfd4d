#pragma once

#include <cstdint>

namespace shoal {

// The kinds of fish (`type` of BoidGroup). The flock kernels keep the plain number, which is part of
// the cell key; game code names the kind. A number outside 2...11 is drawn and counted as Plain.
enum class FishKind : int32_t {
    Plain = 0,
    School = 1,  // plain fish, the kind of the map's big schools
    Marlin = 2,
    Gold = 3,
    Power = 4,
    RandomColour = 5,  // plain fish with a colour of their own each
    Bob = 6,
    M = 7,  // drawn with the "m" frames
    Eel = 8,
    Puffer = 9,
    Crescent = 10,
    Flounder = 11,
};

// The number BoidGroup.type holds for a kind.
constexpr int32_t KindNumber(FishKind kind) {
    return static_cast<int32_t>(kind);
}

}  // namespace shoal
