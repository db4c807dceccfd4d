/*
 * Subtracts the step from each lifetime in place and rebuilds the expired list; a value of exactly
 * zero is not yet reported.
 */
#include "render/ParticleLifetimeSystem.h"

namespace shoal {

void ParticleLifetimeSystem::Run(std::span<ParticleLifetime> lifetimes, float deltaTime,
                                 std::vector<uint32_t>& expired) {
    expired.clear();
    for (size_t i = 0; i < lifetimes.size(); ++i) {
        lifetimes[i].Value -= deltaTime;
        if (lifetimes[i].Value < 0) expired.push_back(static_cast<uint32_t>(i));
    }
}

}  // namespace shoal
