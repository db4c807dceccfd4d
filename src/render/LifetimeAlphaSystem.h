#pragma once

#include <span>

#include "render/SpriteComponents.h"

namespace shoal {

// Fades each sprite's colour from FromColor at full lifetime to ToColor at none.
class LifetimeAlphaSystem {
public:
    // The three arrays hold one entry per entity, in the same order.
    static void Run(std::span<const LifetimeAlpha> alphas, std::span<const ParticleLifetime> lifetimes,
                    std::span<Sprite_Data> sprites);
    static float4 ColorAt(const LifetimeAlpha& alpha, float lifetimeLeft);
};

}  // namespace shoal
