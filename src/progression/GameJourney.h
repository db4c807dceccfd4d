#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace shoal {

// The player's journey across the globe: where each level started, oldest first, kept in the
// preference store under "Journey" as "lat,lon;lat,lon;…" and written at once when it grows.
// A level started again at the same place (a retry) adds nothing.
class GameJourney {
public:
    static constexpr size_t kMaxPlaces = 400;  // the oldest places fall off the path beyond it

    // The places read from the store, oldest first; entries that do not read are left out with
    // one "[journey]" line.
    static std::vector<float2> Places();
    // A level starts at (latitude, longitude): appended unless it is the last place already.
    static void Record(float latitude, float longitude);
    // A level starts at the stored geographic position (GameOptions).
    static void RecordLevelStart();

    // The stored text and its reading (tests, tools).
    static std::string Format(const std::vector<float2>& places);
    static std::vector<float2> Parse(std::string_view text, size_t* refused = nullptr);
};

}  // namespace shoal
