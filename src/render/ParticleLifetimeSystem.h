#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/SpriteComponents.h"

namespace shoal {

// Counts particle sprites down; those strictly below zero are handed back for deferred destruction.
class ParticleLifetimeSystem {
public:
    // `expired` receives the indices (ascending) of the entities to destroy at command playback.
    static void Run(std::span<ParticleLifetime> lifetimes, float deltaTime, std::vector<uint32_t>& expired);
};

}  // namespace shoal
