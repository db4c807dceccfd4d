#pragma once

#include <span>
#include <string_view>

namespace shoal {

// The object templates of the player's skin models, "Prefab/fishes/<id>": a body sprite lying on
// the water, a jaw that bites (SharkHead) and a steering arrow (SharkDirection).
namespace SkinModels {

// Every skin id the game offers.
std::span<const std::string_view> Ids();
// Registers the templates (again after a reset clears the registry).
void Register();

}  // namespace SkinModels
}  // namespace shoal
