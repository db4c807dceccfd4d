/*
 * Gives flock tests a small world on two threads, with helpers that put single fish, obstacles and
 * targets straight into its entity store. Tests add entities, call Step, then read components or
 * the system's statics. SetUp resets those statics before building the world, and TearDown drops
 * the world before resetting them again; both can be repeated within a test.
 */
#pragma once

#include <gtest/gtest.h>

#include "flock/BoidComponents.h"
#include "flock/FlockWorld.h"
#include "platform/Log.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/jobs/JobSystem.h"
#include "render/SpriteComponents.h"

namespace shoal::testing {

// A flock world with fixed cells (no oscillation), no ground push and no noise band, so each test
// sees only the rule it is about.
class FlockFixture : public ::testing::Test {
protected:
    static ECSFlockSettings QuietSettings() {
        ECSFlockSettings s;
        s.CellSizeMin = s.CellSizeMax = 24;
        s.avoidTerrainWeight = 0;
        s.yLength = 1000;  // the band covers every height: no height pull
        return s;
    }

    void SetUp() override {
        Log::SetEcho(false);
        jobs::SetThreadCount(2);
        BoidSystem::ResetStatics();
        world = std::make_unique<FlockWorld>(QuietSettings());
    }
    void TearDown() override {
        world.reset();
        BoidSystem::ResetStatics();
        jobs::SetThreadCount(0);
    }

    // The home centre is the fish's own starting point with a wide area, so a fish does not begin
    // away from home.
    ecs::Entity AddFish(float3 p, float3 forward = {0, 0, 1}, int group = 1, int type = 0, int set = 42) {
        ecs::LocalToWorld l;
        l.Position = p;
        l.Forward = forward;
        return world->Entities().CreateEntity(Boid{set}, BoidGroup{group, type, 10, 0, 1.0f, p.x, p.z, 1000.0f}, l,
                                              Sprite_Data{});
    }
    ecs::Entity AddObstacle(float3 p) {
        ecs::LocalToWorld l;
        l.Position = p;
        return world->Entities().CreateEntity(l, BoidObstacle{});
    }
    ecs::Entity AddTarget(float3 p) {
        ecs::LocalToWorld l;
        l.Position = p;
        return world->Entities().CreateEntity(l, BoidTarget{});
    }
    const ecs::LocalToWorld* Transform(ecs::Entity e) {
        return world->Entities().TryGetComponent<ecs::LocalToWorld>(e);
    }
    // The time passed is always 0, so anything that swings with time keeps the same phase over
    // several steps.
    void Step(float dt = 1.0f / 60.0f) { world->Step(dt, 0.0); }

    std::unique_ptr<FlockWorld> world;
};

}  // namespace shoal::testing
