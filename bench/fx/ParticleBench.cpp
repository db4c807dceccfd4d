// Particle systems' CPU side per frame: step every system, then build the instance arrays of
// what the camera sees, for 10,000 live particles spread over 1 or 10 systems.
// "Held": particles that outlive the run; "churn": 10,000 a second born and dying after 1 s.
//   build/release/shoal_bench_fx
#include <benchmark/benchmark.h>

#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "render/ParticleSystem.h"

namespace shoal {
namespace {

constexpr int kParticles = 10'000;
constexpr float kStep = 1.0f / 60.0f;
const ViewRect kView{-1000, 1000, -600, 600};

void MakeSystems(int systems, bool churn, ParticleSystem::SimulationSpace space) {
    for (int s = 0; s < systems; ++s) {
        GameObject& object = GameObject::Create("Fx");
        object.transform().SetPosition(float3(static_cast<float>(s) * 40 - 200, 0, 0));
        ParticleSystem& fx = object.AddComponent<ParticleSystem>();
        fx.playOnAwake = false;
        fx.simulationSpace = space;
        fx.maxParticles = kParticles;
        fx.startSpeed = {1, 8};
        fx.rotationSpeed = {-90, 90};
        fx.startSize = 3;
        fx.endSize = 1;
        fx.endTint = {1, 1, 1, 0};
        fx.SetStartColor({1, 0.6f, 0, 1}, {1, 1, 0.2f, 1});
        const int share = kParticles / systems;
        if (churn) {
            fx.startLifetime = 1;
            fx.emissionRate = static_cast<float>(share);
            fx.Play();
        } else {
            fx.startLifetime = 1e9f;
            fx.Emit(share);
        }
    }
    // A churning system reaches its steady count after one lifetime.
    if (churn) {
        for (int i = 0; i < 61; ++i) ParticleSystem::SimulateAll(kStep);
    }
}

void BM_SimulateAndCollect(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    const bool churn = state.range(1) != 0;
    const auto space =
        state.range(2) != 0 ? ParticleSystem::SimulationSpace::Local : ParticleSystem::SimulationSpace::World;
    MakeSystems(systems, churn, space);
    SpriteSheetRenderer::InstanceArrays instances;
    int64_t live = 0;
    for (auto _ : state) {
        ParticleSystem::SimulateAll(kStep);
        ParticleSystem::Collect(kView, instances);
        benchmark::DoNotOptimize(instances.matrices.data());
        live = static_cast<int64_t>(instances.size());
    }
    state.counters["drawn"] = static_cast<double>(live);
    state.SetItemsProcessed(state.iterations() * live);
    Services::ResetAll();
}

BENCHMARK(BM_SimulateAndCollect)
    ->ArgNames({"systems", "churn", "local"})
    ->Args({1, 0, 0})
    ->Args({10, 0, 0})
    ->Args({1, 1, 0})
    ->Args({10, 1, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shoal

BENCHMARK_MAIN();
