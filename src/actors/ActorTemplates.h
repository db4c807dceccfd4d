#pragma once

namespace shoal {

// The object templates of the map's creatures ("Prefab/Stingray", "Prefab/Turtle0", …, the
// submarine) and of the eating effects ("Prefab/FX/fx_bonus", "fx_power", "fx_buble_blast").
namespace ActorTemplates {

void Register();

// Effect paths the player shark uses for gold and power fish.
inline constexpr const char* kBonusEffect = "Prefab/FX/fx_bonus";
inline constexpr const char* kPowerEffect = "Prefab/FX/fx_power";

}  // namespace ActorTemplates
}  // namespace shoal
