// The map's work at a level's start and while the shark swims: making the most expensive cell
// (its floor, grounds, markers and their schools, creatures) and rebuilding the whole map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flock/GameFishes.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "map/GameMap.h"
#include "map/MapChunk.h"
#include "map/MapChunkSpawn.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace {

using namespace shoal;

// The game scene at a late level with a big fish tank, as a player far into the game has it.
class Scene {
public:
    explicit Scene(int level) {
        Log::SetEcho(false);
        PlayerPrefs::Install(&_prefs);
        Random::Seed(1);
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameOptions::SetMission(level);
        GameOptions::SetUFishLevel(level);
        // The floor's art may not be built into this binary: empty stand-ins keep the object count.
        const auto stand_in = [](const std::string& path) {
            if (Resources::LoadTemplate(path)) return;
            ObjectTemplate t;
            t.name = path.substr(path.rfind('/') + 1);
            t.build = [](GameObject&) {};
            Resources::RegisterTemplate(path, std::move(t));
        };
        for (int n = 0; n <= 21; ++n) stand_in("Prefab/Env/E" + std::to_string(n));
        for (int n = 0; n < 5; ++n) stand_in("Prefab/Env/G" + std::to_string(n));
        for (int n = 0; n < 3; ++n) stand_in("Prefab/Env/P" + std::to_string(n));
        InstallGameFrame();
        BuildGameScene();
        Engine::Step(_backend, false);
    }
    ~Scene() {
        Services::ResetAll();
        PlayerPrefs::Install(nullptr);
    }
    void Step() { Engine::Step(_backend, false); }
    // Back to the level's start: every fish gone at once (not faded), the tank filled again.
    void Refill() {
        GameFishes::RemoveAll();
        Step();
        GameFishes::Spawn(GameOptions::UFishInTank(GameOptions::UFishLevel()), GameOptions::Mission());
        Step();
    }

private:
    InMemoryPreferences _prefs;
    HeadlessBackend _backend;
};

// The sea cell with the most objects and school fish among cells near the start.
std::pair<int, int> MostExpensiveCell() {
    std::pair<int, int> best{-20, 10};
    size_t most = 0;
    for (int lat = -40; lat <= 40; lat += 5) {
        for (int lon = -60; lon <= 60; lon += 5) {
            const GameMap::CellPlan plan = GameMap::PlanCell(lat, lon, false);
            if (plan.isLand) continue;
            GameObject& object = GameObject::Create("Probe");
            MapChunk& chunk = object.AddComponent<MapChunk>();
            chunk.Latitude = lat;
            chunk.Longitude = lon;
            chunk.Hash = plan.hash;
            // Only the draws count here: no budget, so no fish are made.
            chunk.Generate(0, GameMap::kChunkSize / 3.0f);
            size_t cost = 0;
            for (const MapChunk::Placed& p : chunk.placed()) cost += p.kind == MapChunk::Kind::Ground ? 40 : 1;
            if (cost > most) {
                most = cost;
                best = {lat, lon};
            }
            GameObject::Destroy(object);
        }
    }
    World::Current().RemoveDestroyed();
    return best;
}

// A cell made the way the map makes one ahead of the shark.
MapChunk& MakeCell(int lat, int lon) {
    const GameMap::CellPlan plan = GameMap::PlanCell(lat, lon, false);
    GameObject& object = GameObject::Create("Chunk");
    MapChunk& chunk = object.AddComponent<MapChunk>();
    chunk.Latitude = lat;
    chunk.Longitude = lon;
    chunk.Hash = plan.hash;
    chunk.Hunters = plan.hunters;
    chunk.Generate(plan.fishBudget, GameMap::kChunkSize / 3.0f);
    return chunk;
}

size_t SchoolFish(const MapChunk& chunk) {
    size_t fish = 0;
    for (const MapChunkSpawn* spawn : chunk.spawns()) fish += static_cast<size_t>(spawn->count());
    return fish;
}

bool Pending(const MapChunk& chunk) {
    for (const MapChunkSpawn* spawn : chunk.spawns()) {
        if (spawn->pending() > 0) return true;
    }
    return false;
}

// Generation itself: floor, grounds, markers (ids, sizes, triggers), hunters, creatures.
void BM_GenerateCell(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const auto [lat, lon] = MostExpensiveCell();
    size_t objects = 0, fish = 0;
    for (auto _ : state) {
        MapChunk& chunk = MakeCell(lat, lon);
        state.PauseTiming();
        objects = chunk.placed().size();
        fish = SchoolFish(chunk);
        chunk.Destroy();
        GameObject::Destroy(chunk.gameObject());
        scene.Step();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["school_fish"] = static_cast<double>(fish);
    state.counters["lat"] = lat;
    state.counters["lon"] = lon;
}
BENCHMARK(BM_GenerateCell)->Arg(5)->Arg(50)->ArgName("level")->Unit(benchmark::kMillisecond)->Iterations(50);

// The schools of that cell, made by its markers in the frames after it: the time is the dearest
// of those frames' marker updates, `frames` how many frames they took.
void BM_CellSchools(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const auto [lat, lon] = MostExpensiveCell();
    int frames = 0;
    size_t fish = 0;
    for (auto _ : state) {
        MapChunk& chunk = MakeCell(lat, lon);
        fish = SchoolFish(chunk);
        World::Current().RunStarts();
        double dearest = 0;
        frames = 0;
        while (Pending(chunk)) {
            Time::BeginFrame(Time::kFixedStep);
            const double t0 = Time::Clock().MonotonicSeconds();
            World::Current().RunUpdates();
            dearest = std::max(dearest, Time::Clock().MonotonicSeconds() - t0);
            ++frames;
        }
        state.SetIterationTime(dearest);
        chunk.Destroy();
        GameObject::Destroy(chunk.gameObject());
        scene.Refill();
    }
    state.counters["frames"] = frames;
    state.counters["school_fish"] = static_cast<double>(fish);
    state.counters["tank_fish"] = GameOptions::UFishInTank(GameOptions::UFishLevel());
}
BENCHMARK(BM_CellSchools)
    ->Arg(5)
    ->Arg(50)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

// The rebuild at a level's end: the old cells, markers and schools go, the centre and the
// shark's cell are made again with their schools.
void BM_RebuildMap(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GameMap::Init();
        state.PauseTiming();
        scene.Refill();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(GameMap::Instance()->chunks().size());
    state.counters["tank_fish"] = GameOptions::UFishInTank(GameOptions::UFishLevel());
}
BENCHMARK(BM_RebuildMap)->Arg(5)->Arg(50)->ArgName("level")->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
