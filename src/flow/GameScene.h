#pragma once

#include <cstdint>

namespace shoal {

struct GameSceneSettings {
    int fish = 2000;
    uint32_t seed = 1;
};

// The game scene as far as it exists: the sea with its schools and the shark, and the menu panel
// with which a level starts, until the screen controller takes over.
void BuildGameScene(const GameSceneSettings& settings = {});

}  // namespace shoal
