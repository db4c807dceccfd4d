#include "render/LifetimeAlphaSystem.h"

#include <algorithm>

#include "platform/jobs/JobSystem.h"

namespace shoal {

float4 LifetimeAlphaSystem::ColorAt(const LifetimeAlpha& alpha, float lifetimeLeft) {
    // A zero or negative Max would divide by zero: such a sprite shows its end colour.
    const float t = alpha.Max > 0 ? lifetimeLeft / alpha.Max : 0.0f;
    return alpha.ToColor + (alpha.FromColor - alpha.ToColor) * t;
}

void LifetimeAlphaSystem::Run(std::span<const LifetimeAlpha> alphas, std::span<const ParticleLifetime> lifetimes,
                              std::span<Sprite_Data> sprites) {
    const auto count = static_cast<int64_t>(std::min({alphas.size(), lifetimes.size(), sprites.size()}));
    jobs::ParallelFor(0, count, 4096, [&](int64_t begin, int64_t end) {
        for (int64_t i = begin; i < end; ++i) {
            const auto k = static_cast<size_t>(i);
            sprites[k].color = ColorAt(alphas[k], lifetimes[k].Value);
        }
    });
}

}  // namespace shoal
