#pragma once

namespace shoal {

// The wide open waters (the mid-Pacific, the mid-Atlantic, the southern Indian Ocean), where a map
// cell gets fewer floor objects and schools and more room. Longitudes are the map's own: it adds
// 5 degrees a cell without wrapping, so the bands repeat one turn on (181 to 270 is the western
// Pacific seen from the east, 421 to 470 the Indian Ocean seen from beyond the date line).
bool IsOpenOcean(float latitude, float longitude);

}  // namespace shoal
