#pragma once

#include <string>
#include <string_view>

#include "platform/Math.h"

namespace shoal {

// The object templates of the sea floor and the map's markers, drawn from "Atlas/Env":
//   "Prefab/Env/E0" … "E21"   rocks, corals, weed, shells, wrecks (0 to 2 the warm-water set)
//   "Prefab/Env/G0" … "G4"    the grounds schools live over
//   "Prefab/Env/P0" … "P2"    wide ground under a cell
//   "Prefab/Env/Bermuda", "Prefab/Env/Atlantis"   the special places' looks
//   "Prefab/FX/fx_chunk_spawn"   the chevron that points from the shark to a school
//   "Prefab/FX/fx_fish_spawn"    the burst under a cleared school's label (it carries a UIBonus)
// The floor is drawn under the fish through the water, the markers over everything. The map puts
// E and G at the floor's depth; P and the special places go at a cell's own height (on the water,
// where the special places' triggers are), so their pictures hang kFloorDepth below their objects.
// Sizes come from data/env.json, written with the atlas.
namespace EnvTemplates {

void Register();

inline constexpr float kFloorDepth = 120.0f;  // how far under the water the floor lies
inline constexpr const char* kChunkSpawnMarker = "Prefab/FX/fx_chunk_spawn";
inline constexpr const char* kFishSpawnEffect = "Prefab/FX/fx_fish_spawn";
inline constexpr float kFishSpawnSeconds = 3.0f;  // the burst fades out over its label's life

// A catalogue entry: the sprite and its size in world units (before the object's scale).
struct EnvArt {
    std::string id;
    std::string sprite;
    float2 size{0, 0};
};
// nullptr for an id the catalogue does not have.
const EnvArt* Find(std::string_view id);

}  // namespace EnvTemplates
}  // namespace shoal
