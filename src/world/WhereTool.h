#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "world/SeaAreas.h"

namespace shoal {

// `shoal --where LAT LON`: one JSON line saying whether the place is land or sea, by the same land
// test the shark meets (longitudes past ±180 wrapped). Returns 0, or 1 with the reason on `err`
// when the land file cannot be used. With `seas` the line also names the sea area the place lies in
// ("sea", "sea_en"; null outside every area) and says whether it is open ocean ("open_ocean", the
// map cells' rule).
int RunWhereMode(double latitude, double longitude, const std::filesystem::path& landFile, std::ostream& out,
                 std::ostream& err, const std::vector<SeaArea>* seas = nullptr);

}  // namespace shoal
