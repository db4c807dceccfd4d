// The sprite renderer's CPU side: cull, sort and fill over N sprites on 1, 2 and all threads.
// Every sprite lies inside the view (the worst case: all of them are sorted and filled).
//   build-render-rel/shoal_bench_render --benchmark_filter=CullSortFill
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/jobs/JobSystem.h"
#include "render/SpriteSheetRenderer.h"

namespace shoal {
namespace {

struct Scene {
    std::vector<ecs::LocalToWorld> positions;
    std::vector<Sprite_Data> sprites;
    ViewRect view{-1000, 1000, -600, 600};
};

const Scene& SceneOf(int64_t n) {
    static std::vector<std::pair<int64_t, Scene>> cache;
    for (const auto& [count, scene] : cache) {
        if (count == n) return scene;
    }
    Scene scene;
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-999, 999), z(-599, 599), a(0, 6.2831853f);
    for (int64_t i = 0; i < n; ++i) {
        ecs::LocalToWorld l;
        l.Position = float3(x(rng), 0, z(rng));
        const float h = a(rng);
        l.Forward = float3(std::sin(h), 0, std::cos(h));
        l.Right = float3(std::cos(h), 0, -std::sin(h));
        scene.positions.push_back(l);
        Sprite_Data s;
        s.scale = float3(5);
        scene.sprites.push_back(s);
    }
    cache.emplace_back(n, std::move(scene));
    return cache.back().second;
}

int Threads(int64_t arg) {
    return static_cast<int>(arg);  // 0: the pool's default, the cores this process may use
}

void Configure(benchmark::State& state) {
    jobs::SetThreadCount(Threads(state.range(1)));
    state.counters["threads"] = jobs::ThreadCount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The two halves of a frame: the cull, then the sort and fill.
void BM_Cull(benchmark::State& state) {
    const Scene& scene = SceneOf(state.range(0));
    jobs::SetThreadCount(Threads(state.range(1)));
    SpriteSheetRenderer::SortBuffers buffers;
    for (auto _ : state) {
        SpriteSheetRenderer::Cull(scene.positions, scene.view, buffers);
        benchmark::DoNotOptimize(buffers.front.data());
    }
    Configure(state);
}

void BM_SortFill(benchmark::State& state) {
    const Scene& scene = SceneOf(state.range(0));
    jobs::SetThreadCount(Threads(state.range(1)));
    SpriteSheetRenderer::SortBuffers buffers;
    SpriteSheetRenderer::InstanceArrays out;
    for (auto _ : state) {
        // The sort works in the cull's buffers.
        state.PauseTiming();
        SpriteSheetRenderer::Cull(scene.positions, scene.view, buffers);
        state.ResumeTiming();
        SpriteSheetRenderer::SortAndFill(buffers, scene.positions, scene.sprites, out);
        benchmark::DoNotOptimize(out.matrices.data());
    }
    Configure(state);
}

// The whole CPU side of one frame, as the renderer group runs it.
void BM_CullSortFill(benchmark::State& state) {
    const Scene& scene = SceneOf(state.range(0));
    jobs::SetThreadCount(Threads(state.range(1)));
    SpriteSheetRenderer renderer;
    for (auto _ : state) {
        renderer.Prepare(scene.view, scene.positions, scene.sprites);
        benchmark::DoNotOptimize(renderer.LastInstances().matrices.data());
    }
    Configure(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : {10'000, 100'000, 1'000'000}) {
        for (int64_t threads : {1, 2, 0}) b->Args({n, threads});
    }
    b->ArgNames({"sprites", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Cull)->Apply(Sizes);
BENCHMARK(BM_SortFill)->Apply(Sizes);
BENCHMARK(BM_CullSortFill)->Apply(Sizes);

}  // namespace
}  // namespace shoal

BENCHMARK_MAIN();
