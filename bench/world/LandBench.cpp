// The land questions the game asks: the map's "is this cell land", and the player shark's check
// every 0.8 s (its place, the drift off the land, the travel). Against walking every polygon.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/GameOptions.h"
#include "world/GlobeControl.h"
#include "world/GlobeGeometry.h"
#include "world/LandFile.h"
#include "world/LandIndex.h"

namespace {

using shoal::float2;

const std::vector<shoal::GlobePolygons>& Land() {
    static const auto* land =
        new std::vector<shoal::GlobePolygons>(shoal::LandFile::Load(shoal::Resources::DataDirectory() / "land.json"));
    return *land;
}

const shoal::LandIndex& Index() {
    static const auto* index = new shoal::LandIndex(Land());
    return *index;
}

// Points anywhere on the globe.
std::vector<float2> Anywhere(size_t count) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> lat(-90.0f, 90.0f), lon(-180.0f, 180.0f);
    std::vector<float2> points(count);
    for (float2& p : points) p = {lat(random), lon(random)};
    return points;
}

// Points within a tenth of a degree of a coast, on both sides: where a shark meets the land.
std::vector<float2> NearCoasts(size_t count) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> step(-0.1f, 0.1f);
    std::vector<float2> points;
    const std::vector<float2> seeds = Anywhere(count * 4);
    for (const float2& seed : seeds) {
        if (points.size() == count) break;
        const auto polygon = Index().FirstLandPolygon(seed);
        if (!polygon) continue;
        const float2 shore = shoal::GlobeGeometry::IntersectWithPolygon(Land()[*polygon].Points, seed);
        points.push_back(shore + float2{step(random), step(random)});
    }
    return points;
}

// Points in the busiest strip of longitude (74.1 to 74.05 W: Canada's islands, the Andes' coast,
// Chile's fjords), where the crossing test has the most edges to try.
std::vector<float2> BusiestStrip(size_t count) {
    std::vector<float2> points = Anywhere(count);
    for (size_t i = 0; i < count; ++i) points[i].y = -74.1f + 0.05f * static_cast<float>(i) / static_cast<float>(count);
    return points;
}

void BM_InsideLand(benchmark::State& state) {
    const std::vector<float2> points =
        state.range(0) == 0 ? Anywhere(4096) : (state.range(0) == 1 ? NearCoasts(4096) : BusiestStrip(4096));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Index().InsideLand(points[i++ & 4095]));
    }
}
BENCHMARK(BM_InsideLand)->Arg(0)->Arg(1)->Arg(2)->ArgName("anywhere_coast_busiest");

void BM_InsideLandWalkingEveryPolygon(benchmark::State& state) {
    const std::vector<float2> points = Anywhere(256);
    size_t i = 0;
    for (auto _ : state) {
        const float2 p = points[i++ & 255];
        bool land = false;
        for (const shoal::GlobePolygons& polygon : Land()) {
            if (!polygon.Points.empty() && shoal::GlobeGeometry::IsInsidePolygon(polygon.Points, p, 0.01f)) {
                land = true;
                break;
            }
        }
        benchmark::DoNotOptimize(land);
    }
}
BENCHMARK(BM_InsideLandWalkingEveryPolygon)->Unit(benchmark::kMicrosecond);

// The whole 0.8 s check on a scene's globe; the shark on land half the time, sometimes deep in it.
void BM_PlayerCheck(benchmark::State& state) {
    shoal::Log::SetEcho(false);
    shoal::GameOptions::SetLatitude(0.0f);
    shoal::GameOptions::SetLongitude(0.0f);
    shoal::GlobeControl& globe = shoal::GameObject::Create("Globe").AddComponent<shoal::GlobeControl>();
    globe.SetPolygons(Land());
    shoal::World::Current().RunStarts();
    std::vector<float2> points = state.range(0) == 0 ? NearCoasts(4096) : std::vector<float2>(4096, {45.0f, 85.0f});
    size_t i = 0;
    int drifts = 0;
    for (auto _ : state) {
        const float2 p = points[i++ & 4095];
        shoal::MapDrift drift;
        shoal::GlobeControl::UpdatePlayerPosition({p.y * 100.0f, 0.0f, p.x * 100.0f}, drift);
        drifts += drift._mapCorrect ? 1 : 0;
    }
    state.counters["on_land"] = static_cast<double>(drifts) / static_cast<double>(state.iterations());
    shoal::Services::ResetAll();
}
BENCHMARK(BM_PlayerCheck)->Arg(0)->Arg(1)->ArgName("deep_inland")->Unit(benchmark::kMicrosecond);

void BM_ReadAndIndexTheLand(benchmark::State& state) {
    for (auto _ : state) {
        const auto polygons = shoal::LandFile::Load(shoal::Resources::DataDirectory() / "land.json");
        benchmark::DoNotOptimize(shoal::LandIndex(polygons).empty());
    }
}
BENCHMARK(BM_ReadAndIndexTheLand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
