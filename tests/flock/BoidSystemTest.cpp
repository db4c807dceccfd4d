/*
 * Drives the boid simulation a step at a time through the fixture's small world, then reads the
 * outcome from the entity store, the cell data, the static counters and the events raised. Tests
 * that loop over cases call SetUp and TearDown by hand, so that a case starts from a new world and
 * freshly reset statics. The last tests leave the fixture and compare the checksum of a whole
 * bench run across thread counts and against a fixed value.
 */
#include "flock/BoidSystem.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "FlockFixture.h"
#include "benchsupport/FlockBench.h"

namespace shoal {
namespace {

using testing::FlockFixture;
using BoidSystemTest = FlockFixture;

TEST_F(BoidSystemTest, LoneBoidSwimsStraightAlongItsHeading) {
    const ecs::Entity fish = AddFish({0, 0, 0});
    Step();
    const auto* l = Transform(fish);
    ASSERT_NE(l, nullptr);
    // The default MoveSpeed of 90 over a step of 1/60 s gives 1.5 units along +z.
    EXPECT_FLOAT_EQ(l->Position.z, 90.0f / 60.0f);
    EXPECT_FLOAT_EQ(l->Position.x, 0);
    EXPECT_EQ(l->Forward, float3(0, 0, 1));
    // A boid counts itself, so a lone one gives 1, not 0.
    EXPECT_EQ(world->Boids().Cells()[0].CellOf(0).count, 1);
}

TEST_F(BoidSystemTest, KillRadiusCountsEquality) {
    struct Case {
        float distance;
        bool eaten;
    };
    for (const Case c : {Case{5.0f, true}, Case{5.001f, false}}) {
        // The framework has already run SetUp once; running it again replaces that world, and the
        // extra TearDown at the end only finds an empty pointer.
        SetUp();
        world->Settings().obstacleKillRadius = 5;
        AddObstacle({0, 0, 0});
        const ecs::Entity fish = AddFish({c.distance, 0, 0});
        int raised = 0;
        float3 where{};
        // The handler refers to locals of this pass, so it must not be raised after the pass ends.
        BoidSystem::KilledBoidTypeAt.Subscribe([&](int group, int type, float3 p) {
            ++raised;
            where = p;
            EXPECT_EQ(group, 1);
            EXPECT_EQ(type, 0);
        });
        Step();
        EXPECT_EQ(raised, c.eaten ? 1 : 0) << c.distance;
        EXPECT_EQ(world->Entities().Exists(fish), !c.eaten) << c.distance;
        if (c.eaten) {
            EXPECT_EQ(where, float3(c.distance, 0, 0));  // position at the start of the update
        }
        TearDown();
    }
}

TEST_F(BoidSystemTest, CrowdedCellReportsFromSixBoidsOnly) {
    for (const int count : {5, 6}) {
        SetUp();
        AddObstacle({40, 0, 40});
        // The fish stand at x 1.0 to 1.5 on the same z, well inside one 24-unit cell.
        for (int i = 0; i < count; ++i) AddFish({1.0f + 0.1f * static_cast<float>(i), 0, 1.0f});
        int raised = 0;
        int num = 0;
        BoidSystem::MaxBoidsForPosition.Subscribe([&](int n, float3, float3 o) {
            ++raised;
            num = n;
            EXPECT_EQ(o, float3(40, 0, 40));
        });
        Step();
        EXPECT_EQ(raised, count >= 6 ? 1 : 0) << count;
        if (count >= 6) {
            EXPECT_EQ(num, 6);
        }
        TearDown();
    }
}

TEST_F(BoidSystemTest, CrowdedCellOnlyForTheInspectedObstacle) {
    AddObstacle({500, 0, 500});  // index 0, far away
    AddObstacle({40, 0, 40});    // index 1, nearest to the cell
    for (int i = 0; i < 6; ++i) AddFish({1.0f + 0.1f * static_cast<float>(i), 0, 1.0f});
    int raised = 0;
    BoidSystem::MaxBoidsForPosition.Subscribe([&](int, float3, float3) { ++raised; });
    // One obstacle is inspected per step and the index then moves on, wrapping after the last: 0,
    // 1, 0 with two obstacles. The cell's nearest obstacle is number 1, so the report waits for
    // the second step.
    Step();  // _obstacleCheck is 0: obstacle 1 is not inspected
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(world->Boids().ObstacleCheck(), 1);
    Step();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(world->Boids().ObstacleCheck(), 0);
}

TEST_F(BoidSystemTest, TargetAttractsOnlyStrictlyWithinThirtyUnits) {
    struct Case {
        float distance;
        int target;
    };
    // The limit itself is outside here, unlike the kill radius; -1 stands for a cell without a
    // target.
    for (const Case c : {Case{29.99f, 0}, Case{30.0f, -1}}) {
        SetUp();
        AddTarget({c.distance, 0, 0});
        AddFish({0, 0, 0});
        Step();
        EXPECT_EQ(world->Boids().Cells()[0].CellOf(0).target, c.target) << c.distance;
        TearDown();
    }
}

// In the key one z-column weighs as much as 1000 x-columns, and one kind as much as 100 z-columns.
// Changing these weights changes which distant cells merge, and with them the flock's neighbours.
TEST(BoidCellKey, DeliberateCollisionsOfTheFloatSum) {
    const float3 zero{0, 0, 0};
    // x-column 1000 with z-column 0 meets x-column 0 with z-column 1.
    EXPECT_EQ(BoidSystem::CellKey({1000.5f, 0, 0.5f}, 0, zero, 1), BoidSystem::CellKey({0.5f, 0, 1.5f}, 0, zero, 1));
    // Kind 1 at z-column 0 meets kind 0 at z-column 100.
    EXPECT_EQ(BoidSystem::CellKey({3.5f, 0, 0.5f}, 1, zero, 1), BoidSystem::CellKey({3.5f, 0, 100.5f}, 0, zero, 1));
    // Height never enters; the offset shifts the columns.
    EXPECT_EQ(BoidSystem::CellKey({2, 500, 2}, 0, zero, 8), BoidSystem::CellKey({2, -500, 2}, 0, zero, 8));
    // At width 8, x 2 lies in column 0, and a shift of 7 carries it over a column edge.
    EXPECT_NE(BoidSystem::CellKey({2, 0, 2}, 0, zero, 8), BoidSystem::CellKey({2, 0, 2}, 0, {7, 0, 0}, 8));
}

TEST_F(BoidSystemTest, CollidingKeysShareOneCell) {
    // One-unit cells put the fish in columns (1000, 0) and (0, 1), the colliding pair from the key
    // test.
    world->Settings().CellSizeMin = world->Settings().CellSizeMax = 1;
    AddFish({1000.5f, 0, 0.5f});
    AddFish({0.5f, 0, 1.5f});
    Step();
    const CellsData& cells = world->Boids().Cells()[0];
    EXPECT_EQ(cells.CellOf(1).count, 2);
    EXPECT_EQ(cells.IndexOfCell(1), 0);  // the lowest index is the cell's first
}

TEST_F(BoidSystemTest, TimeScaleSlowsAndStopsButFishCanStillBeEaten) {
    struct Case {
        float scale;
        float expectedZ;
    };
    // The scale multiplies the distance swum: 1.5 x 0.05 = 0.075.
    for (const Case c : {Case{1.0f, 1.5f}, Case{0.05f, 0.075f}, Case{0.0f, 0.0f}}) {
        SetUp();
        BoidSystem::TimeScale = c.scale;
        const ecs::Entity fish = AddFish({0, 0, 0});
        Step();
        EXPECT_NEAR(Transform(fish)->Position.z, c.expectedZ, 1e-6f) << c.scale;
        TearDown();
    }
    // The loop's last TearDown left no world, so this part needs its own.
    SetUp();
    BoidSystem::TimeScale = 0;
    AddObstacle({0, 0, 0.5f});
    const ecs::Entity standing = AddFish({0, 0, 0});
    Step();
    EXPECT_FALSE(world->Entities().Exists(standing));
}

TEST_F(BoidSystemTest, BoidsOfSetZeroNeverMoveNorCount) {
    // The last argument is the set: 0 here, against the default 42 of the other fish.
    const ecs::Entity idle = AddFish({3, 0, 3}, {0, 0, 1}, 1, 0, 0);
    AddFish({100, 0, 100});
    Step();
    EXPECT_EQ(Transform(idle)->Position, float3(3, 0, 3));
    EXPECT_EQ(BoidSystem::NrOfBoidsAlive, 1);
}

TEST_F(BoidSystemTest, CountersFollowTheStore) {
    AddObstacle({0, 0, 500});
    const ecs::Entity second = AddObstacle({0, 0, 900});
    AddFish({0, 0, 0});
    AddFish({50, 0, 0});
    Step();
    EXPECT_EQ(BoidSystem::NrOfObstacles, 2);
    EXPECT_EQ(BoidSystem::NrOfBoidsAlive, 2);
    world->Entities().AddComponent(second, ecs::Disabled{});  // a switched-off mirror
    // The removal is recorded in the end-of-simulation buffer and takes effect at playback, which
    // is why the counters are read after two more steps.
    world->RemoveAllBoids().Update(world->EndSimulation());
    Step();
    Step();
    EXPECT_EQ(BoidSystem::NrOfObstacles, 1);
    EXPECT_EQ(BoidSystem::NrOfBoidsAlive, 0);
}

std::string ChecksumWith(int threads) {
    std::ostringstream out;
    RunFlockBench({3000, threads, 40, 2, 1, 7}, out);
    const std::string line = out.str();
    const size_t at = line.find("\"checksum\":\"");
    // The searched marker is 12 characters long, so the 16 checksum characters begin right behind
    // it. Without the marker the result is empty.
    return at == std::string::npos ? std::string() : line.substr(at + 12, 16);
}

TEST(BoidDeterminism, SameStateOnOneTwoAndEightThreads) {
    Log::SetEcho(false);
    const std::string one = ChecksumWith(1);
    // Without this check, runs that printed no checksum would compare as equal empty strings and
    // pass.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(ChecksumWith(2), one);
    EXPECT_EQ(ChecksumWith(8), one);
    jobs::SetThreadCount(0);
}

// The state is the same bits whatever the processor and the compiler's instruction-set flags (the simulation is
// built without fused multiply-adds); CI checks this in a -march=native build too.
TEST(BoidDeterminism, SameStateWithEveryInstructionSet) {
    Log::SetEcho(false);
    // The value stands for the whole run: changing the simulation's arithmetic, its order, or the
    // bench numbers in ChecksumWith can change it.
    EXPECT_EQ(ChecksumWith(2), "086a3dfa79be462e");
    jobs::SetThreadCount(0);
}

}  // namespace
}  // namespace shoal
