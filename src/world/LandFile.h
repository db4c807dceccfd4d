#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "world/GlobePolygons.h"

namespace shoal {

// The land polygons file (data/land.json, written by tools/land/make_land.py):
//   {"format": "shoal-land-1", "scale": [lat, lon], "translate": [lat, lon], "rings": [[...], ...]}
// Each ring is a flat list of integers: the quantized (lat, lon) of its first point, then each
// next point's step from the one before; a point is translate + scale * quantized, in degrees.
namespace LandFile {

struct Result {
    std::vector<GlobePolygons> polygons;
    std::string problem;  // why the text was refused; empty when read
};

// Refuses the whole text (no polygons) at the first thing wrong: not JSON, wrong types, an odd
// ring, a point off the globe.
Result Parse(std::string_view text);

// The file read through SafeFile; a missing or refused file is one "[globe]" line and no land.
std::vector<GlobePolygons> Load(const std::filesystem::path& file);

}  // namespace LandFile
}  // namespace shoal
