/*
 * Steps small flock worlds to pin how fish leave them and how a sphere spawner fills them.
 * Removing a group gives its fish a BoidLifetime of 1, which falls by 0.5 per second while the
 * sprite's alpha follows it. A test therefore adds fish, asks for the removal, steps the world and
 * then looks at which entities still exist. Plain Lifetime entities count down by the full step
 * instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FlockFixture.h"

namespace shoal {
namespace {

using testing::FlockFixture;
using RemovalTest = FlockFixture;

float Alpha(FlockWorld& w, ecs::Entity e) {
    return w.Entities().GetComponent<Sprite_Data>(e).color.w;
}

TEST_F(RemovalTest, RemoveGroupFadesOverTwoSecondsAndIsNotRestarted) {
    const ecs::Entity leaving = AddFish({0, 0, 0}, {0, 0, 1}, 7);
    const ecs::Entity staying = AddFish({300, 0, 0}, {0, 0, 1}, 8);
    world->RemoveGroup().RemoveGroup(7);
    EXPECT_FLOAT_EQ(world->Entities().GetComponent<BoidLifetime>(leaving).life, 1.0f);
    Step(1.0f);  // life 1 - 0.5
    EXPECT_FLOAT_EQ(Alpha(*world, leaving), 0.5f);
    world->RemoveGroup().RemoveGroup(7);  // already leaving: skipped
    EXPECT_FLOAT_EQ(world->Entities().GetComponent<BoidLifetime>(leaving).life, 0.5f);
    Step(1.0f);
    EXPECT_FALSE(world->Entities().Exists(leaving));
    EXPECT_TRUE(world->Entities().Exists(staying));
    EXPECT_FALSE(world->Entities().HasComponent<BoidLifetime>(staying));
}

TEST_F(RemovalTest, AlphaIsCappedAtOne) {
    const ecs::Entity fish = AddFish({0, 0, 0});
    // Starts far enough above 1 that the life left after the step still exceeds 1, so the cap and
    // not the life decides the alpha.
    world->Entities().AddComponent(fish, BoidLifetime{2.2f});
    Step(1.0f);  // 1.7 left
    EXPECT_FLOAT_EQ(Alpha(*world, fish), 1.0f);
}

TEST_F(RemovalTest, RemoveGroupsIgnoresEmptyListsAndUnknownIdsAndMarksOnce) {
    const ecs::Entity a = AddFish({0, 0, 0}, {0, 0, 1}, 1);
    const ecs::Entity b = AddFish({200, 0, 0}, {0, 0, 1}, 2);
    world->RemoveGroup().RemoveGroups({});
    const std::vector<int32_t> unknown{99};
    world->RemoveGroup().RemoveGroups(unknown);
    EXPECT_EQ(world->Entities().Query<BoidLifetime>().Count(), 0);
    // Id 2 comes twice and out of order, yet the query below counts 2 marked fish, not 3.
    const std::vector<int32_t> both{2, 1, 2};
    world->RemoveGroup().RemoveGroups(both);
    EXPECT_TRUE(world->Entities().HasComponent<BoidLifetime>(a));
    EXPECT_TRUE(world->Entities().HasComponent<BoidLifetime>(b));
    EXPECT_EQ(world->Entities().Query<BoidLifetime>().Count(), 2);
}

TEST_F(RemovalTest, RemoveAllSparesFishMadeLaterInTheFrameAndDoubleDestroyIsHarmless) {
    world->Settings().obstacleKillRadius = 2;
    AddObstacle({0, 0, 0});
    const ecs::Entity eaten = AddFish({0, 0, 1});  // eaten and removed in the same frame
    const ecs::Entity old = AddFish({300, 0, 0});
    world->Entities().AddComponent(old, BoidLifetime{0.001f});  // and this one also fades out now
    // Called between the AddFish calls, so `eaten` and `old` are covered and `later` is not. Both
    // covered fish also have a second cause of destruction in the same step, which must neither
    // fail nor raise a second kill event.
    world->RemoveAllBoids().Update(world->EndSimulation());
    const ecs::Entity later = AddFish({-300, 0, 0});
    int raised = 0;
    BoidSystem::KilledBoidTypeAt.Subscribe([&](int, int, float3) { ++raised; });
    Step();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(world->Entities().Exists(eaten));
    EXPECT_FALSE(world->Entities().Exists(old));
    EXPECT_TRUE(world->Entities().Exists(later));
    EXPECT_EQ(world->Entities().Query<BoidGroup>().Count(), 1);
}

TEST_F(RemovalTest, LifetimeDestroysWhenNotAboveZero) {
    struct Case {
        float value;
        bool destroyed;
    };
    // A step of 0.5 takes 0.5 to exactly 0, which destroys, and leaves 0.5001 just above 0, which
    // survives.
    for (const Case c : {Case{0.5f, true}, Case{0.5001f, false}}) {
        const ecs::Entity e = world->Entities().CreateEntity(Lifetime{c.value});
        Step(0.5f);
        EXPECT_EQ(world->Entities().Exists(e), !c.destroyed) << c.value;
    }
}

TEST_F(RemovalTest, SphereSpawnerFiresOnceAndCountsInitialBoids) {
    auto& em = world->Entities();
    const ecs::Entity prefab = em.CreateEntity(Lifetime{100});
    SpawnRandomInSphere spawn;
    spawn.prefab = prefab;
    spawn.count = 3;
    em.CreateEntity(spawn, ecs::LocalToWorld{});
    Step();
    Step();
    EXPECT_EQ(BoidSystem::NrOfBoidsInitial, 3);
    // Still 3 after two steps: a spawner that fired again would give 6. The spawner itself has no
    // Sprite_Data, so this query leaves it out.
    EXPECT_EQ((em.Query<Sprite_Data, ecs::LocalToWorld>().Count()), 3);
    em.Query<Sprite_Data, ecs::LocalToWorld>().ForEachChunk([](const ecs::ChunkView& c) {
        for (const auto& l : c.Span<ecs::LocalToWorld>()) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(l.Position[axis], 0.0f);
                EXPECT_LT(l.Position[axis], 50.0f);
            }
            EXPECT_NEAR(glm::length(l.Forward), 100.0f, 1e-2f);
        }
        for (const auto& s : c.Span<Sprite_Data>()) EXPECT_EQ(s.color, float4(10, 10, 10, 10));
    });
}

TEST(SpawnRandomInSphereValue, EqualByCountAlone) {
    SpawnRandomInSphere a, b;
    // The prefabs differ on purpose: only the equal counts can make the two values equal, and the
    // hash is the count itself.
    a.prefab = {1, 1};
    b.prefab = {2, 1};
    a.count = b.count = 4;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), 4);
}

}  // namespace
}  // namespace shoal
