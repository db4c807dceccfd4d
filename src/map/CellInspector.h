#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>

namespace shoal {

// `shoal --inspect-cell LAT LON --level L [--fish-tank N]`: makes the map cell whose corner is
// (LAT, LON) (each truncated towards zero to whole degrees, as the map does) at level index L and
// fish-tank level N (default: L), as any cell but the level's origin cell, and prints one JSON
// line: land, open ocean, hash, theme, the special place, each object with its template and place
// (and whether the template exists), each marker's school, the hunters and creatures. The global
// random source is seeded with `seed`, so hunters' numbers repeat from run to run. Templates are
// those registered before the call. Returns 0, or 1 with the reason on `err`.
int RunInspectCellMode(double latitude, double longitude, int level, int fishTank, uint64_t seed,
                       const std::filesystem::path& landFile, std::ostream& out, std::ostream& err);

}  // namespace shoal
