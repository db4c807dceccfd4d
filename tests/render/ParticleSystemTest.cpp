/*
 * Follows particles from emission through ageing and motion to the draw calls. Some cases call
 * Simulate with chosen steps and read the particles or what Collect returns. Others run whole
 * engine frames on the headless backend and look at the recorded calls. Make supplies systems that
 * stay quiet until told, so the counts come from the test alone. Systems, frame steps and seeds
 * are engine-wide state, which is why TearDown resets the engine after each case.
 */
#include "render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "render/Camera.h"
#include "support/EngineTestSupport.h"

namespace shoal {
namespace {

constexpr float kStep = 1.0f / 60.0f;
// Wide enough that the cull drops none of the particles these tests create.
const ViewRect kEverywhere{-1e6f, 1e6f, -1e6f, 1e6f};

class ParticleSystemTest : public ::testing::Test {
protected:
    void TearDown() override { test::ResetEngine(); }

    // A system at `at` that emits only when told, everything straight up its forward at 10 u/s.
    ParticleSystem& Make(float3 at = float3(0)) {
        GameObject& object = GameObject::Create("Fx");
        object.transform().SetPosition(at);
        ParticleSystem& fx = object.AddComponent<ParticleSystem>();
        // Without this, running a frame would start the system and add to the particles a test
        // emits itself.
        fx.playOnAwake = false;
        // A range with equal ends makes the speed exact, and no spread makes the direction exact,
        // so half a second moves a particle 5 units.
        fx.startSpeed = {10, 10};
        fx.spread = 0;
        return fx;
    }

    // The frame with a camera over the origin that begins the draw, as the game's frame does.
    Camera& AddCamera(float3 at = float3(0, 80, 0)) {
        GameObject& object = GameObject::Create("Main Camera");
        object.transform().SetPosition(at);
        Camera& camera = object.AddComponent<Camera>();
        // The step keeps a reference to the camera, which must therefore live as long as the step
        // can run. First places it ahead of the particles' own draw step.
        Engine::Phases().Add(FramePhase::Draw, "begin", StepOrder::First,
                             [&camera](const FrameStep& step) { camera.Apply(*step.renderer); });
        return camera;
    }

    // The colours come back in drawing order, which the sorting test relies on.
    static std::vector<Color> Colors() {
        SpriteSheetRenderer::InstanceArrays out;
        ParticleSystem::Collect(kEverywhere, out);
        return out.colors;
    }
    static float DrawnSize(size_t i) {
        SpriteSheetRenderer::InstanceArrays out;
        ParticleSystem::Collect(kEverywhere, out);
        // The length of the matrix's first column is its scale along x, which a rotation does not
        // change.
        return glm::length(float3(out.matrices.at(i)[0]));
    }

    HeadlessBackend backend;
};

TEST_F(ParticleSystemTest, BurstOnPlayThenRateWhilePlayingUntilStop) {
    ParticleSystem& fx = Make();
    fx.burstCount = 5;
    fx.emissionRate = 30;  // one every other frame
    fx.startLifetime = 100;
    EXPECT_FALSE(fx.isPlaying());
    fx.Play();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 5);
    // 60 steps of 1/60 s at 30 per second add 30 to the burst of 5. The tolerance of one allows
    // for rounding in the accumulated time, and the lifetime of 100 keeps any from expiring.
    for (int i = 0; i < 60; ++i) fx.Simulate(kStep);
    EXPECT_NEAR(fx.particleCount(), 35, 1);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    const int stopped = fx.particleCount();
    for (int i = 0; i < 60; ++i) fx.Simulate(kStep);
    EXPECT_EQ(fx.particleCount(), stopped) << "alive particles live on, none are born";
    fx.Emit(3);
    EXPECT_EQ(fx.particleCount(), stopped + 3) << "Emit works while stopped";
    fx.Clear();
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysBeforeTheFirstFrame) {
    GameObject& object = GameObject::Create("Fx");
    ParticleSystem& fx = object.AddComponent<ParticleSystem>();
    fx.burstCount = 7;  // set after creation, as templates do, and still in the first burst
    test::StepFrames(backend, 1);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 7);
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetime) {
    ParticleSystem& fx = Make();
    fx.startLifetime = 0.5f;
    fx.Emit(4);
    // 29 steps reach about 0.483 s, still short of 0.5. Two more reach about 0.517, so the result
    // does not hang on how the sum rounds at exactly 30 steps.
    for (int i = 0; i < 29; ++i) fx.Simulate(kStep);
    EXPECT_EQ(fx.particleCount(), 4);
    fx.Simulate(kStep);
    fx.Simulate(kStep);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirLife) {
    ParticleSystem& fx = Make();
    fx.startLifetime = 2;
    fx.startSize = 4;
    fx.endSize = 0;
    fx.SetStartColor({1, 0.5f, 0, 0.8f});
    fx.endTint = {1, 1, 1, 0};
    fx.Emit(1);
    struct Case {
        float age;
        float size;
        float alpha;
    };
    // Size and alpha run linearly over the 2 seconds: at 0.5 a quarter is gone, so the size is 4 *
    // 0.75 = 3 and alpha is 0.8 * 0.75 = 0.6.
    const Case cases[] = {{0, 4, 0.8f}, {0.5f, 3, 0.6f}, {1, 2, 0.4f}, {1.5f, 1, 0.2f}};
    float age = 0;
    for (const Case& c : cases) {
        // Simulate takes a step, not an age, so the difference from the previous case is passed.
        // The first step is 0 and shows the particle as born.
        fx.Simulate(c.age - age);
        age = c.age;
        EXPECT_NEAR(DrawnSize(0), c.size, 1e-4f) << "at " << c.age;
        const Color color = Colors().at(0);
        EXPECT_NEAR(color.a, c.alpha, 1e-4f) << "at " << c.age;
        EXPECT_FLOAT_EQ(color.r, 1);
        EXPECT_FLOAT_EQ(color.g, 0.5f) << "a white tint keeps the colour";
    }
}

TEST_F(ParticleSystemTest, StartColourIsDrawnBetweenTheTwo) {
    ParticleSystem& fx = Make();
    // Assigning this field alone does not turn the range on; the form of SetStartColor with two
    // colours does.
    fx.startColorMax = {0, 1, 0, 1};
    fx.startColor = {0, 0, 1, 1};
    fx.Emit(1);
    EXPECT_EQ(Colors().at(0), Color(0, 0, 1, 1)) << "one colour unless asked for a range";
    fx.Clear();
    fx.SetStartColor({1, 0, 0, 1}, {0, 0, 1, 1});
    fx.Emit(200);
    float lowest = 1, highest = 0;
    for (const Color& c : Colors()) {
        // The ends have red + blue = 1, and the sum holds in between only if one weight blends all
        // the channels instead of one draw for each.
        EXPECT_NEAR(c.r + c.b, 1, 1e-5f);
        lowest = std::min(lowest, c.r);
        highest = std::max(highest, c.r);
    }
    // If 200 draws fall evenly, the chance that none lands in the lowest twentieth is 0.95 to the
    // power 200, about 0.00004.
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(ParticleSystemTest, NeverMoreThanMaxParticles) {
    ParticleSystem& fx = Make();
    fx.maxParticles = 50;
    fx.startLifetime = 10;
    fx.Emit(30);
    // Only 20 of these 30 fit under the limit.
    fx.Emit(30);
    EXPECT_EQ(fx.particleCount(), 50);
    fx.emissionRate = 600;
    fx.Play();
    // At 600 per second these ten steps ask for about 100 more, and none fits, because the
    // lifetime of 10 keeps all 50 alive.
    for (int i = 0; i < 10; ++i) fx.Simulate(kStep);
    EXPECT_EQ(fx.particleCount(), 50);
}

TEST_F(ParticleSystemTest, MotionFollowsDirectionAndSpaceFollowsTheObject) {
    ParticleSystem& world = Make(float3(10, 0, 0));
    world.direction = 90;  // toward +x from the object's forward (+z)
    world.Emit(1);
    // 10 units per second for half a second carries the particle from x = 10 to 15.
    world.Simulate(0.5f);
    const float3 p = world.WorldPosition(world.particles()[0]);
    EXPECT_NEAR(p.x, 15, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    world.transform().SetPosition(float3(-100, 0, 0));
    EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 15, 1e-4f) << "world space stays put";

    ParticleSystem& local = Make(float3(10, 0, 0));
    local.simulationSpace = ParticleSystem::SimulationSpace::Local;
    local.Emit(1);
    local.Simulate(0.5f);
    // The particle keeps its own offset of 5 along z, and the object's new position is added when
    // the world position is asked for.
    local.transform().SetPosition(float3(-100, 0, 0));
    const float3 q = local.WorldPosition(local.particles()[0]);
    EXPECT_NEAR(q.x, -100, 1e-4f) << "local space rides along";
    EXPECT_NEAR(q.z, 5, 1e-4f);
}

TEST_F(ParticleSystemTest, TheSeedDecidesTheParticlesAndTheGlobalSourceIsUntouched) {
    const auto run = [this](uint32_t seed) {
        // Each run makes another system, whose own seed would differ, so SetSeed has to come
        // before the first Emit.
        ParticleSystem& fx = Make();
        fx.startSpeed = {1, 20};
        fx.spread = 360;
        fx.startRotation = {0, 360};
        fx.SetSeed(seed);
        fx.Emit(20);
        for (int i = 0; i < 10; ++i) fx.Simulate(kStep);
        std::vector<float> values;
        for (const auto& p : fx.particles()) {
            values.insert(values.end(), {p.position.x, p.position.z, p.rotation});
        }
        return values;
    };
    Random::Seed(99);
    // Notes the first value after the seed, then seeds again. Had the run drawn even once from the
    // global source, the comparison below would see a later value of the sequence.
    const float expected = Random::Value();
    Random::Seed(99);
    const auto a = run(1234);
    EXPECT_EQ(Random::Value(), expected) << "no draws from the global source";
    EXPECT_EQ(run(1234), a);
    EXPECT_NE(run(4321), a);
}

TEST_F(ParticleSystemTest, SystemsAreSeededInCreationOrder) {
    std::vector<uint32_t> seeds;
    for (int i = 0; i < 3; ++i) seeds.push_back(Make().seed());
    // The reset starts the seeding over. The seeds were kept as plain numbers, since the systems
    // behind them are gone.
    test::ResetEngine();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Make().seed(), seeds[static_cast<size_t>(i)]);
    EXPECT_NE(seeds[0], seeds[1]);
}

TEST_F(ParticleSystemTest, FrameStepsComeWithTheFirstSystemAndGoWithTheLast) {
    EXPECT_FALSE(Engine::Phases().Has(FramePhase::Simulation, ParticleSystem::kStepName));
    ParticleSystem& a = Make();
    ParticleSystem& b = Make();
    EXPECT_TRUE(Engine::Phases().Has(FramePhase::Simulation, ParticleSystem::kStepName));
    EXPECT_TRUE(Engine::Phases().Has(FramePhase::Draw, ParticleSystem::kStepName));
    // A disabled component and an inactive object both count as gone, so the steps stay until the
    // second of the two drops out.
    a.SetEnabled(false);
    EXPECT_TRUE(Engine::Phases().Has(FramePhase::Simulation, ParticleSystem::kStepName));
    b.gameObject().SetActive(false);
    EXPECT_FALSE(Engine::Phases().Has(FramePhase::Simulation, ParticleSystem::kStepName));
    EXPECT_FALSE(Engine::Phases().Has(FramePhase::Draw, ParticleSystem::kStepName));
    EXPECT_TRUE(ParticleSystem::All().empty());
}

// The frame steps and draws every system; particles draw in slices of at most 1023 after
// the camera begins the frame, and only those the camera sees.
TEST_F(ParticleSystemTest, TheFrameDrawsVisibleParticlesInSlices) {
    AddCamera();
    struct Case {
        int visible;
        int hidden;
        std::vector<int> slices;
    };
    // A full slice is closed at 1023 and the rest follows: 2100 = 1023 + 1023 + 54. Hidden
    // particles add to no slice, and with none visible there is no call at all.
    const Case cases[] = {
        {0, 5, {}}, {1, 0, {1}}, {1023, 10, {1023}}, {1024, 0, {1023, 1}}, {2100, 3, {1023, 1023, 54}}};
    for (const Case& c : cases) {
        ParticleSystem& near = Make(float3(0, 0, 0));
        // Far outside the view of the camera over the origin, so all its particles are culled.
        ParticleSystem& far = Make(float3(500, 0, 0));
        for (ParticleSystem* fx : {&near, &far}) {
            // Without speed the particles stay at their object during the frame, so the object's
            // position alone decides whether they are seen. The raised maximum lets the largest
            // case emit its full 2100.
            fx->startSpeed = {0, 0};
            fx->startLifetime = 10;
            fx->maxParticles = 5000;
        }
        near.SetSprite("d_1");
        near.Emit(c.visible);
        far.Emit(c.hidden);
        test::StepFrames(backend, 1);
        std::vector<int> slices;
        for (const auto& call : backend.Recorder().Calls()) {
            if (call.kind != RecordingRenderer::DrawCall::Kind::Instanced) continue;
            slices.push_back(call.instances);
            EXPECT_EQ(call.shader, "Sprite");
        }
        EXPECT_EQ(slices, c.slices) << c.visible << " visible";
        GameObject::Destroy(near.gameObject());
        GameObject::Destroy(far.gameObject());
        // Takes the destroyed objects out now, so the next case draws only its own two systems.
        World::Current().RemoveDestroyed();
    }
}

TEST_F(ParticleSystemTest, CullKeepsParticlesStrictlyInsideTheRect) {
    ParticleSystem& fx = Make();
    fx.startSpeed = {0, 0};
    fx.Emit(1);
    SpriteSheetRenderer::InstanceArrays out;
    ParticleSystem::Collect({-1, 1, -1, 1}, out);
    EXPECT_EQ(out.size(), 1u);
    // The particle sits at x = 0, exactly on the left edge. The count of 0 also shows that Collect
    // replaces what the arrays held before.
    ParticleSystem::Collect({0, 1, -1, 1}, out);
    EXPECT_EQ(out.size(), 0u) << "on the border is outside, as for the fish";
}

TEST_F(ParticleSystemTest, HigherSortingOrderDrawsLater) {
    ParticleSystem& top = Make();
    ParticleSystem& bottom = Make();
    // `top` is made first, so creation order alone would draw it first and fail the check.
    top.sortingOrder = 5;
    top.SetStartColor({1, 0, 0, 1});
    bottom.SetStartColor({0, 0, 1, 1});
    top.Emit(1);
    bottom.Emit(1);
    const std::vector<Color> colors = Colors();
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], Color(0, 0, 1, 1));
    EXPECT_EQ(colors[1], Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace shoal
