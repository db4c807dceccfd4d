// One whole window frame on this machine's renderer: 5,000 fish covering a 1280 × 720 offscreen
// window, cull/sort/fill, the instanced draws, present, and glFinish so the software rasteriser's
// work is inside the measurement. A figure for the record, not a target.
//   SDL_AUDIODRIVER=dummy build-render-rel/shoal_bench_window
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/jobs/JobSystem.h"
#include "platform/sdl/SdlBackend.h"
#include "render/Atlas.h"
#include "render/SpriteSheetRenderer.h"

namespace shoal {
namespace {

void BM_WindowFrame(benchmark::State& state) {
    // Without a DISPLAY the offscreen driver is forced, replacing an SDL_VIDEODRIVER already set.
    // This has to come before the backend is built, since SDL reads the variable when it starts
    // video.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlBackendOptions options;
    options.size = {1280, 720};
    options.vsync = false;
    options.audio = false;
    SdlBackend backend(options);
    if (!backend.Ok()) {
        state.SkipWithError("no window");
        return;
    }
    jobs::SetThreadCount(0);
    Atlas& atlas = Atlas::Instance();
    const int fish = static_cast<int>(state.range(0));
    const float3 camera(0, 120, 0);
    const float aspect = 1280.0f / 720.0f;
    const ViewRect view = ViewRect::FromCamera(camera, aspect);
    // The fixed seed repeats the same shoal from run to run, and the margin of 1 keeps the fish
    // centres inside the view rectangle.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(view.xMin + 1, view.xMax - 1), z(view.zMin + 1, view.zMax - 1), a(0, 6.28f);
    std::vector<ecs::LocalToWorld> positions(static_cast<size_t>(fish));
    std::vector<Sprite_Data> sprites(static_cast<size_t>(fish));
    for (int i = 0; i < fish; ++i) {
        const float h = a(rng);
        positions[static_cast<size_t>(i)].Position = float3(x(rng), 0, z(rng));
        // Forward and right are unit vectors at a right angle on the water: a heading of 0 gives
        // +z and +x.
        positions[static_cast<size_t>(i)].Forward = float3(std::sin(h), 0, std::cos(h));
        positions[static_cast<size_t>(i)].Right = float3(std::cos(h), 0, -std::sin(h));
        sprites[static_cast<size_t>(i)].uv = atlas.GetUnitsUv("simple_" + std::to_string(i % 8));
        sprites[static_cast<size_t>(i)].color = float4(0, 0.16f, 0.27f, 1);
        sprites[static_cast<size_t>(i)].scale = float3(6);
    }
    // The camera looks straight down: world z becomes view y and world y becomes view z, so water
    // at y = 0 lies at -120, ahead of a camera that looks along -z.
    float4x4 v(0.0f);
    v[0] = float4(1, 0, 0, 0);
    v[1] = float4(0, 0, 1, 0);
    v[2] = float4(0, 1, 0, 0);
    v[3] = float4(-camera.x, -camera.z, -camera.y, 1);
    // The tangent of half the vertical angle is 0.625, so from 120 up the view reaches 75 units
    // either way in z and 75 * 16 / 9 = 133.3 in x.
    const float4x4 viewProjection = glm::perspective(2.0f * std::atan(0.625f), aspect, 0.3f, 1000.0f) * v;
    SpriteSheetRenderer renderer;
    for (auto _ : state) {
        backend.PumpEvents();
        IRenderer& r = backend.Renderer();
        r.BeginFrame({0.27f, 0.69f, 0.95f, 1});
        r.SetViewProjection(viewProjection);
        renderer.Draw(r, atlas.GetMaterial(0), view, positions, sprites);
        r.EndFrame();
        backend.Present();
        glFinish();
    }
    state.counters["fish"] = fish;
    // kIsRate divides the frame count by the elapsed time, which UseRealTime makes wall time: 100
    // frames in 2 s read 50.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WindowFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace shoal

BENCHMARK_MAIN();
