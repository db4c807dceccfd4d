#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace shoal {

// A named sea on the real map: a circle of `radius` degrees around (latitude, longitude), measured
// on the plane as the game lays the globe out (100 units a degree on both axes). The player sees
// the Chinese name; the English one stands beside it for the other language and the tools.
struct SeaArea {
    std::string name;    // Chinese
    std::string nameEn;  // English
    float latitude = 0;
    float longitude = 0;
    float radius = 0;  // degrees
};

// The seas file (data/seas.json): {"seas": [{"zh", "en", "lat", "lon", "radius"}, ...]}.
namespace SeaAreas {

struct Result {
    std::vector<SeaArea> seas;
    std::string problem;  // why the text was refused; empty when read
};

// Bad entries are left out with a reason; a text that is not a seas file gives no seas.
Result Parse(std::string_view text);
// data/seas.json, read once per run; a missing or broken file is one "[sea]" line and no seas.
const std::vector<SeaArea>& Builtin();
std::vector<SeaArea> Load(const std::filesystem::path& file);

// Longitude from `from` to `to` the short way round, in [-180, 180).
float LongitudeStep(float from, float to);
// The smallest area holding the point (the Aegean before the Mediterranean before the Atlantic),
// or nullptr. Longitudes past the date line are compared brought into [-180, 180).
const SeaArea* Find(const std::vector<SeaArea>& seas, float latitude, float longitude);

}  // namespace SeaAreas
}  // namespace shoal
