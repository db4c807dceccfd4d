// The school factory and the fish colouring on the main thread's clock: one school of N fish, the
// fish tank of the fish-tank upgrade's level 50 (6,309 fish: 1,309 already swimming, the rest made
// by Spawn, as the limit of 5,000 per school allows), and one repaint of such a tank.
//   build/release/shoal_bench_fishes
#include <benchmark/benchmark.h>

#include <memory>

#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "flock/FlockWorld.h"
#include "flock/GameFishes.h"
#include "flock/UpdateBoidsColorSystem.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "render/Atlas.h"

namespace shoal {
namespace {

constexpr int kTank = 6309;
constexpr int kSwimming = 1309;

void Quiet() {
    Log::SetEcho(false);
    Random::Seed(1);
    Atlas::Instance();  // read the atlas files before the clock runs
}

void BM_CreateFish(benchmark::State& state) {
    Quiet();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<FlockWorld>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(GameFishes::CreateFish(0, count, 1, 0, 0, 1, 80));
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateFish)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SpawnTank(benchmark::State& state) {
    Quiet();
    int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<FlockWorld>();
        GameFishes::CreateFish(1, kSwimming, 1, 0, 0, 1, 80);
        BoidSystem::NrOfBoidsAlive = kSwimming;
        state.ResumeTiming();
        GameFishes::Spawn(kTank, 0);
        state.PauseTiming();
        made += world->Entities().Query<BoidGroup>().Count() - kSwimming;
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(made);
    state.counters["fish"] = static_cast<double>(made) / static_cast<double>(state.iterations()) + kSwimming;
}
BENCHMARK(BM_SpawnTank)->Unit(benchmark::kMillisecond);

void BM_RepaintTank(benchmark::State& state) {
    Quiet();
    FlockWorld world;
    GameFishes::CreateFish(1, 5000, 1, 0, 0, 1, 80);
    GameFishes::CreateFish(3, kTank - 5000, 1, 0, 0, 1, 80);
    for (auto _ : state) UpdateBoidsColorSystem::Run(&world);
    state.SetItemsProcessed(state.iterations() * kTank);
}
BENCHMARK(BM_RepaintTank)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shoal

BENCHMARK_MAIN();
