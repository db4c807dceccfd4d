#pragma once

#include <filesystem>
#include <ostream>

namespace shoal {

// `shoal --where LAT LON`: one JSON line saying whether the place is land or sea, by the same land
// test the shark meets (longitudes past ±180 wrapped). Returns 0, or 1 with the reason on `err`
// when the land file cannot be used.
int RunWhereMode(double latitude, double longitude, const std::filesystem::path& landFile, std::ostream& out,
                 std::ostream& err);

}  // namespace shoal
