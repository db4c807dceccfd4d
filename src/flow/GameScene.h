#pragma once

#include <cstdint>

namespace shoal {

struct GameSceneSettings {
    int fish = 2000;
    uint32_t seed = 1;
};

class PlayerTargetBehaviour;

// The game scene as far as it exists: the sea with its schools and the player's shark, and the
// menu panel with which a level starts, until the screen controller takes over.
void BuildGameScene(const GameSceneSettings& settings = {});

// The sea and the player's shark with its camera, as the game scene and the fish demo have them.
PlayerTargetBehaviour& BuildSeaAndShark();

}  // namespace shoal
