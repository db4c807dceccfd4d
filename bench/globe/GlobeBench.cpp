// The small globe's costs: the land picture made once per run from the coastlines, and a globe
// picture drawn whenever the view moves (at most every 0.8 s, when the shark's place is updated).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Resources.h"
#include "screens/globe/GlobeRaster.h"
#include "world/LandFile.h"

namespace {

const std::vector<shoal::GlobePolygons>& Land() {
    static const auto* land =
        new std::vector<shoal::GlobePolygons>(shoal::LandFile::Load(shoal::Resources::DataDirectory() / "land.json"));
    return *land;
}

void BM_LandMaskFromCoastlines(benchmark::State& state) {
    for (auto _ : state) {
        shoal::LandMask mask(Land());
        benchmark::DoNotOptimize(mask);
    }
}
BENCHMARK(BM_LandMaskFromCoastlines)->Unit(benchmark::kMillisecond);

// A picture of the given side, the view moving a little each time, with a trail of 120 points.
void BM_DrawGlobe(benchmark::State& state) {
    static const shoal::LandMask mask(Land());
    shoal::ImageRGBA image;
    image.width = image.height = static_cast<int>(state.range(0));
    std::vector<shoal::float2> trail;
    for (int i = 0; i < 120; ++i) trail.push_back({-20.0f + 0.25f * static_cast<float>(i) * 0.3f, 10.0f + 0.25f * i});
    float lon = 10.0f;
    for (auto _ : state) {
        lon += 0.3f;
        shoal::DrawGlobe(image, mask, {-20, lon}, {-20, lon}, trail, shoal::GlobeStyle{});
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_DrawGlobe)->Arg(168)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
