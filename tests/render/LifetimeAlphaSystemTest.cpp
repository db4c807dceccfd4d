/*
 * Checks two particle steps on plain arrays, without a scene: the colour blended from the
 * remaining life, and the countdown that reports which particles have ended. In both, one index
 * stands for the same particle throughout the arrays.
 */
#include "render/LifetimeAlphaSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/ParticleLifetimeSystem.h"

namespace shoal {
namespace {

TEST(LifetimeAlphaSystemTest, FadesFromTheStartColourToTheEndColour) {
    // The weight of the start colour is time left over the maximum: 1 of 2 gives 0.5, so red is
    // 0.5 * 1 + 0.5 * 0 = 0.5. Green is equal at both ends and stays put.
    const LifetimeAlpha alpha{2, {1, 0.5f, 0, 1}, {0, 0.5f, 1, 0}};
    struct Case {
        float left;
        float4 color;
    };
    for (const Case& c : {Case{2, {1, 0.5f, 0, 1}}, Case{1, {0.5f, 0.5f, 0.5f, 0.5f}}, Case{0, {0, 0.5f, 1, 0}}}) {
        std::vector<LifetimeAlpha> alphas{alpha};
        std::vector<ParticleLifetime> lifetimes{{c.left}};
        std::vector<Sprite_Data> sprites(1);
        LifetimeAlphaSystem::Run(alphas, lifetimes, sprites);
        EXPECT_EQ(sprites[0].color, c.color) << c.left;
    }
    // Max of 0 would divide by zero: the end colour.
    EXPECT_EQ(LifetimeAlphaSystem::ColorAt({0, {1, 1, 1, 1}, {0, 0, 0, 0}}, 1), float4(0));
}

TEST(ParticleLifetimeSystemTest, ExpiresOnlyBelowZero) {
    std::vector<ParticleLifetime> lifetimes{{0.5f}, {1.0f}, {0.75f}};
    std::vector<uint32_t> expired;
    ParticleLifetimeSystem::Run(lifetimes, 0.5f, expired);
    EXPECT_TRUE(expired.empty());  // exactly 0 is still alive
    // After two steps the lifetimes are -0.5, 0 and -0.25, so indices 0 and 2 are reported and
    // index 1 lives on.
    ParticleLifetimeSystem::Run(lifetimes, 0.5f, expired);
    EXPECT_EQ(expired, (std::vector<uint32_t>{0, 2}));
}

}  // namespace
}  // namespace shoal
