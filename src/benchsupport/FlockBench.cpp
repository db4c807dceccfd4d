/*
 * Drives a flock world headless in two ways and prints one JSON line for each. The bench fills the
 * world from a seed, then for each frame moves the obstacles and targets, counts the fish and
 * times the step alone; at the end it reduces the times to a median, a 95th percentile and a rate,
 * and hashes the final state so that two runs can be compared. The demo runs one school and counts
 * kill events. Both reset the flock system's static state before making a world, since it outlives
 * any single one.
 */
#include "benchsupport/FlockBench.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/FlockWorld.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/jobs/JobSystem.h"
#include "render/SpriteComponents.h"

namespace shoal {
namespace {

constexpr int kFishPerSchool = 500;
constexpr float kSchoolSpacing = 120;

// A SplitMix64 generator: the state moves on by a fixed odd constant and the output is a scrambled
// copy, so any seed works, zero included.
struct Rng {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The top 24 bits are as many as a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
};

struct Scene {
    std::vector<ecs::Entity> obstacles;
    std::vector<ecs::Entity> targets;
    float extent = 0;
};

// Schools of 500 on a square grid, like the map's spawners lay them out; kinds cycle over 0..11.
Scene Populate(FlockWorld& world, int fish, int obstacles, int targets, uint64_t seed) {
    Rng rng{seed};
    auto& em = world.Entities();
    // Rounds up: 1200 fish make 3 schools on a grid of side 2, extent 240, with 200 fish in the
    // last. Zero fish still gives one grid cell, so the actors' circles keep a radius.
    const int schools = std::max(1, (fish + kFishPerSchool - 1) / kFishPerSchool);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(schools))));
    Scene scene;
    scene.extent = side * kSchoolSpacing;
    int made = 0;
    for (int s = 0; s < schools && made < fish; ++s) {
        // Centres the grid on the origin: with side 2 the columns lie at -60 and 60.
        const float cx = (static_cast<float>(s % side) + 0.5f) * kSchoolSpacing - scene.extent * 0.5f;
        const float cz = (static_cast<float>(s / side) + 0.5f) * kSchoolSpacing - scene.extent * 0.5f;
        const int count = std::min(kFishPerSchool, fish - made);
        for (int i = 0; i < count; ++i, ++made) {
            // Fish spread up to 80 from a centre while centres are 120 apart, so neighbouring
            // schools overlap.
            const float3 p(cx + (2 * rng.Uniform() - 1) * 80, 0, cz + (2 * rng.Uniform() - 1) * 80);
            const float a = rng.Uniform() * 6.2831853f;
            ecs::LocalToWorld l;
            l.Position = p;
            l.Forward = float3(std::sin(a), 0, std::cos(a));
            l.Right = float3(std::cos(a), 0, -std::sin(a));
            BoidGroup g{s, s % 12, 10, 0, 1.0f, cx, cz, 1.0f};
            Sprite_Data sprite;
            sprite.offsetX = -9;
            sprite.offsetY = 14;
            sprite.scale = float3(5, 5, 5);
            em.CreateEntity(Boid{42}, g, l, sprite);
        }
    }
    for (int o = 0; o < obstacles; ++o) scene.obstacles.push_back(em.CreateEntity(ecs::LocalToWorld{}, BoidObstacle{}));
    for (int t = 0; t < targets; ++t) scene.targets.push_back(em.CreateEntity(ecs::LocalToWorld{}, BoidTarget{}));
    return scene;
}

// Obstacles and targets circle through the field, each on its own radius and phase.
void MoveActors(FlockWorld& world, const Scene& scene, int frame) {
    auto& em = world.Entities();
    // Derived from the frame number, not summed, so an actor's place depends on the frame alone.
    const float t = static_cast<float>(frame) * Time::kFixedStep;
    auto place = [&](ecs::Entity e, float radius, float speed, float phase) {
        ecs::LocalToWorld l;
        l.Position = float3(std::cos(t * speed + phase) * radius, 0, std::sin(t * speed + phase) * radius);
        em.SetComponent(e, l);
    };
    for (size_t i = 0; i < scene.obstacles.size(); ++i) {
        // With extent 240 the first obstacle circles at 36 and the second at 60; the targets'
        // negative speed sends them round the other way.
        place(scene.obstacles[i], scene.extent * (0.15f + 0.1f * static_cast<float>(i)), 0.6f,
              static_cast<float>(i) * 2.1f);
    }
    for (size_t i = 0; i < scene.targets.size(); ++i) {
        place(scene.targets[i], scene.extent * (0.2f + 0.05f * static_cast<float>(i)), -0.4f,
              static_cast<float>(i) * 1.3f);
    }
}

// Hashes the raw bytes of the fish in chunk order, so a changed position or a different entity
// order shows up in the value. The entity count goes in last and also covers obstacles and
// targets.
uint64_t Checksum(FlockWorld& world) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    world.Entities().Query<ecs::LocalToWorld, BoidGroup>().ForEachChunk([&](const ecs::ChunkView& c) {
        mix(c.Column<ecs::LocalToWorld>(), sizeof(ecs::LocalToWorld) * static_cast<size_t>(c.Count()));
        mix(c.Column<BoidGroup>(), sizeof(BoidGroup) * static_cast<size_t>(c.Count()));
    });
    const int64_t count = world.Entities().EntityCount();
    mix(&count, sizeof(count));
    return h;
}

}  // namespace

int RunFlockBench(const FlockBenchOptions& options, std::ostream& out) {
    jobs::SetThreadCount(options.threads);
    BoidSystem::ResetStatics();
    FlockWorld world(ECSFlockSettings::Shipped());
    const Scene scene = Populate(world, std::max(0, options.fish), options.obstacles, options.targets, options.seed);
    const int64_t fish = world.Entities().Query<BoidGroup>().Count();
    // Taken before the first step, so memory a step adds later is left out.
    const size_t storeBytes = world.Entities().MemoryBytes();

    std::vector<double> stepMs;
    int64_t updates = 0;
    double totalSeconds = 0;
    for (int f = 0; f < options.frames; ++f) {
        MoveActors(world, scene, f);
        // Counted outside the timed span; a step is credited with the fish it started with, even
        // if some are eaten in it.
        const int64_t alive = world.Entities().Query<BoidGroup>().Count();
        const auto start = std::chrono::steady_clock::now();
        world.Step(Time::kFixedStep, static_cast<double>(f) * Time::kFixedStep);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The first step allocates the per-step arrays; with more than one step it is left out.
        if (f == 0 && options.frames > 1) continue;
        stepMs.push_back(seconds * 1000.0);
        totalSeconds += seconds;
        updates += alive;
    }
    std::vector<double> sorted = stepMs;
    std::sort(sorted.begin(), sorted.end());
    // 300 frames leave 299 times: the median is index 149 and the 95th percentile index 284. An
    // even count takes the upper of the two middle values.
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    const double ups = totalSeconds > 0 ? static_cast<double>(updates) / totalSeconds : 0;
    out << fmt::format(
               "{{\"fish\":{},\"threads\":{},\"frames\":{},\"updates_per_second\":{:.0f},\"median_step_ms\":{:.4f},"
               "\"p95_step_ms\":{:.4f},\"resident_bytes_per_fish\":{:.1f},\"alive\":{},\"checksum\":\"{:016x}\"}}",
               fish, jobs::ThreadCount(), options.frames, ups, median, p95,
               fish > 0 ? static_cast<double>(storeBytes) / static_cast<double>(fish) : 0.0,
               world.Entities().Query<BoidGroup>().Count(), Checksum(world))
        << '\n';
    return 0;
}

int RunFlockDemo(int fish, int frames, uint64_t seed, std::ostream& out) {
    BoidSystem::ResetStatics();
    FlockWorld world(ECSFlockSettings::Shipped());
    auto& em = world.Entities();
    Rng rng{seed};
    // One school at the origin; a shark-like obstacle sweeps through it on a figure of eight.
    for (int i = 0; i < fish; ++i) {
        const float3 p((2 * rng.Uniform() - 1) * 80, 0, (2 * rng.Uniform() - 1) * 80);
        const float a = rng.Uniform() * 6.2831853f;
        ecs::LocalToWorld l;
        l.Position = p;
        l.Forward = float3(std::sin(a), 0, std::cos(a));
        l.Right = float3(std::cos(a), 0, -std::sin(a));
        em.CreateEntity(Boid{42}, BoidGroup{1, KindNumber(FishKind::Plain), 10, 0, 1.0f, 0, 0, 1.0f}, l, Sprite_Data{});
    }
    const ecs::Entity shark = em.CreateEntity(ecs::LocalToWorld{}, BoidObstacle{});
    int64_t eaten = 0;
    // The handler writes to a local by reference, so it has to be unsubscribed before this
    // function returns.
    const EventToken token = BoidSystem::KilledBoidTypeAt.Subscribe([&](int, int, float3) { ++eaten; });
    double heightSum = 0;
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) * Time::kFixedStep;
        ecs::LocalToWorld l;
        // z swings at twice the rate of x, which draws the eight.
        l.Position = float3(std::sin(t * 0.9f) * 70, 0, std::sin(t * 1.8f) * 35);
        em.SetComponent(shark, l);
        world.Step(Time::kFixedStep, t);
    }
    int64_t alive = 0;
    em.Query<ecs::LocalToWorld, BoidGroup>().ForEachChunk([&](const ecs::ChunkView& c) {
        for (const auto& l : c.Span<ecs::LocalToWorld>()) heightSum += std::fabs(l.Position.y);
        alive += c.Count();
    });
    BoidSystem::KilledBoidTypeAt.Unsubscribe(token);
    out << fmt::format("{{\"fish\":{},\"frames\":{},\"eaten\":{},\"alive\":{},\"mean_abs_height\":{:.3f}}}", fish,
                       frames, eaten, alive, alive > 0 ? heightSum / static_cast<double>(alive) : 0.0)
        << '\n';
    return 0;
}

}  // namespace shoal
