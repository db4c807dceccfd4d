/*
 * Repaints schools of fish and checks which colour each kind ends up with. A test adds fish in one
 * start colour, calls Run (or PrepareJob and Repaint, or the factory's SpawnAt) and reads the
 * sprite colours back. The palette callbacks, the marking flag and the random seed are shared
 * state outside the world, so the fixture sets them up afresh for each test. Stepping the world
 * alone does not repaint anything.
 */
#include "flock/UpdateBoidsColorSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "flock/FlockWorld.h"
#include "flock/GameFishes.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/jobs/JobSystem.h"
#include "render/SpriteComponents.h"

namespace shoal {
namespace {

// The colours lie far enough apart that a 5% tint cannot turn one into another: red is 0.19 to
// 0.21 for a normal fish and 0.855 to 0.945 for a gold one. The start colour's alpha of 0.25 also
// gives away a fish that was not repainted.
const Color kNormal{0.2f, 0.4f, 0.8f, 1.0f};
const Color kGold{0.9f, 0.7f, 0.1f, 1.0f};
const Color kStart{0.3f, 0.3f, 0.3f, 0.25f};

class UpdateBoidsColorSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        jobs::SetThreadCount(4);
        BoidSystem::ResetStatics();
        GameFishes::Reset();
        UpdateBoidsColorSystem::Reset();
        Random::Seed(11);
        world = std::make_unique<FlockWorld>();
        // The first callback maps a fish kind to its colour. The second reads allGold when it is
        // called, so a test can still switch the flag after SetUp.
        UpdateBoidsColorSystem::SetPalette({[](int type) {
                                                if (type == 3) return kGold;
                                                if (type == 4) return Color(0, 1, 0, 1);
                                                return kNormal;
                                            },
                                            [this] { return allGold; }});
    }
    void TearDown() override {
        world.reset();
        jobs::SetThreadCount(0);
    }

    // `count` fish of one kind with name id `name`, made for a mission of kind `target`.
    void AddFish(int type, int name, int target, int count) {
        for (int i = 0; i < count; ++i) {
            Sprite_Data s;
            s.color = kStart;
            fish.push_back(world->Entities().CreateEntity(Boid{42}, BoidGroup{1, type, name, target, 1, 0, 0, 1},
                                                          ecs::LocalToWorld{}, s));
        }
    }
    Color ColourOf(ecs::Entity e) { return world->Entities().GetComponent<Sprite_Data>(e).color; }

    // Every channel of c is base's tinted by a factor in [0.95, 1.05); alpha is base's.
    static void ExpectTinted(const Color& c, const Color& base) {
        // Each channel is checked on its own, so this does not prove that all three share one
        // factor. The 1e-6 only absorbs float rounding.
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_GE(c[ch], base[ch] * 0.95f - 1e-6f);
            EXPECT_LT(c[ch], base[ch] * 1.05f + 1e-6f);
        }
        EXPECT_EQ(c.a, base.a);
    }

    std::unique_ptr<FlockWorld> world;
    // In order of creation, so tests pick out a kind by its index range.
    std::vector<ecs::Entity> fish;
    bool allGold = false;
};

TEST_F(UpdateBoidsColorSystemTest, NothingChangesUntilRun) {
    AddFish(0, 10, 0, 5);
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f, 0.0);
    for (const ecs::Entity e : fish) EXPECT_EQ(ColourOf(e), kStart);
}

TEST_F(UpdateBoidsColorSystemTest, ColoursByKindWithTints) {
    AddFish(0, 10, 0, 200);  // 0 .. 199 plain
    AddFish(3, 10, 0, 100);  // 200 .. 299 gold
    AddFish(4, 21, 0, 10);   // 300 .. 309 power
    AddFish(5, 10, 0, 10);   // 310 .. 319 own colours
    AddFish(11, 14, 0, 10);  // 320 .. 329 another kind: normal
    UpdateBoidsColorSystem::Run(world.get());
    std::vector<Color> plain;
    for (size_t i = 0; i < fish.size(); ++i) {
        const Color c = ColourOf(fish[i]);
        if (i < 200 || i >= 320) ExpectTinted(c, kNormal);
        if (i < 200) plain.push_back(c);
        if (i >= 200 && i < 300) ExpectTinted(c, kGold);
        // Power fish are compared exactly because they get one fixed colour without a tint.
        if (i >= 300 && i < 310) {
            EXPECT_EQ(c, UpdateBoidsColorSystem::kPowerColor);
        }
        if (i >= 310 && i < 320) {
            EXPECT_EQ(c, kStart);
        }
    }
    // A school is not one flat colour.
    std::sort(plain.begin(), plain.end(), [](const Color& a, const Color& b) { return a.r < b.r; });
    // The smallest red lies below the largest, so at least two of the 200 plain fish got different
    // tints.
    EXPECT_LT(plain.front().r, plain.back().r);
}

TEST_F(UpdateBoidsColorSystemTest, AllGoldLevel) {
    // The flag turns plain fish gold as well, but power fish and kind 5 are painted as on a normal
    // level.
    allGold = true;
    AddFish(0, 10, 0, 20);
    AddFish(3, 10, 0, 20);
    AddFish(4, 21, 0, 20);
    AddFish(5, 10, 0, 20);
    UpdateBoidsColorSystem::Run(world.get());
    for (size_t i = 0; i < fish.size(); ++i) {
        const Color c = ColourOf(fish[i]);
        if (i < 40) ExpectTinted(c, kGold);
        if (i >= 40 && i < 60) {
            EXPECT_EQ(c, UpdateBoidsColorSystem::kPowerColor);
        }
        if (i >= 60) {
            EXPECT_EQ(c, kStart);
        }
    }
}

// Marking on during a mission of kind 10: plain fish (name 10) white, eels (name 11) keep their colour.
TEST_F(UpdateBoidsColorSystemTest, MarkedFishAreWhite) {
    AddFish(0, 10, 10, 20);
    // The name id 11 differs from the mission's kind 10, while the two ids agree for the fish
    // around it (10 and 10, 21 and 21).
    AddFish(8, 11, 10, 20);
    AddFish(4, 21, 21, 5);  // marking beats the fixed power colour
    UpdateBoidsColorSystem::Run(world.get());
    for (const ecs::Entity e : fish) EXPECT_NE(ColourOf(e), UpdateBoidsColorSystem::kMarkedColor);

    // The same fish were just repainted without a white one among them, so the flag alone makes
    // the difference below.
    SignFish::SetSignFish(true);
    UpdateBoidsColorSystem::Run(world.get());
    for (size_t i = 0; i < fish.size(); ++i) {
        const Color c = ColourOf(fish[i]);
        if (i < 20 || i >= 40) {
            EXPECT_EQ(c, UpdateBoidsColorSystem::kMarkedColor) << i;
        } else {
            ExpectTinted(c, kNormal);
        }
    }
    // Reset also clears the flag kept by SignFish; otherwise marking would carry over into later
    // tests.
    UpdateBoidsColorSystem::Reset();
    EXPECT_FALSE(SignFish::IsSignFish());
}

// The job's colours are picked on the main thread; the tints come from the job's seed alone.
TEST_F(UpdateBoidsColorSystemTest, SameJobSameTintsOnAnyThreadCount) {
    AddFish(0, 10, 0, 3000);
    // One job serves both repaints, because the seed travels inside it. The second pass starts
    // from fish that are already painted and must give the same result, so a tint may not build on
    // the fish's current colour.
    const UpdateBoidsColorSystem::UpdateColorJob job = UpdateBoidsColorSystem::PrepareJob();
    EXPECT_EQ(job.Normal, kNormal);
    EXPECT_EQ(job.Gold, kGold);
    EXPECT_EQ(job.Power, Color(0, 1, 0, 1));
    EXPECT_EQ(job.R, float4(1, 1, 1, 1));
    EXPECT_FALSE(job.Flag);
    std::vector<Color> first;
    jobs::SetThreadCount(1);
    UpdateBoidsColorSystem::Repaint(world->Entities(), job);
    for (const ecs::Entity e : fish) first.push_back(ColourOf(e));
    jobs::SetThreadCount(4);
    UpdateBoidsColorSystem::Repaint(world->Entities(), job);
    for (size_t i = 0; i < fish.size(); ++i) EXPECT_EQ(ColourOf(fish[i]), first[i]);
}

// The factory's plain spawn repaints every fish at once; a special school does not.
TEST_F(UpdateBoidsColorSystemTest, SpawnAtRepaintsAfterThePlainSchool) {
    GameFishes::hooks().missionKind = [] { return 10; };
    SignFish::SetSignFish(true);
    GameFishes::SpawnAt(0, 0, 0.6f, 3, 30, 0);
    // Run is not called here, so the white can only come from SpawnAt itself.
    for (const ecs::Entity e : world->Entities().Query<BoidGroup>().Entities()) {
        EXPECT_EQ(ColourOf(e), UpdateBoidsColorSystem::kMarkedColor);
    }

    // A gold school (chance 29) keeps the colour it was made with.
    world->Entities().Clear();
    // Looks for a seed whose first draw from 0 to 29 is 29, then seeds again because the trial
    // consumed that draw. This relies on SpawnAt making its chance roll before any other draw; an
    // earlier draw there would give a different school. Marking is still on, so a repaint would
    // show as white.
    for (uint64_t seed = 1;; ++seed) {
        Random::Seed(seed);
        if (Random::Range(0, 30) == 29) {
            Random::Seed(seed);
            break;
        }
    }
    GameFishes::SpawnAt(0, 0, 0.6f, 3, 30, 4);
    const Color gold(250 / 255.0f, 167 / 255.0f, 26 / 255.0f, 1);
    for (const ecs::Entity e : world->Entities().Query<BoidGroup>().Entities()) EXPECT_EQ(ColourOf(e), gold);
    // Without this the loop above would pass on an empty world.
    EXPECT_GT(world->Entities().Query<BoidGroup>().Count(), 0);
}

}  // namespace
}  // namespace shoal
