/*
 * Keeps a grid of cells built around a moving position and gives each new cell its plan. A
 * position becomes a cell index, CheckGenerateFor finds or builds that cell, and up to three
 * neighbours on the side the position leans to are built before they are reached. A rebuild
 * empties both lists, makes the centre and the seas, then generates around the origin. The static
 * entry points go through the instance that Awake records, and do nothing while there is none.
 */
#include "map/GameMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/Steering.h"
#include "game/GameHooks.h"
#include "map/GameSea.h"
#include "map/MapChunk.h"
#include "map/MapChunkSpawn.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/scene/GameObject.h"
#include "progression/CResources.h"
#include "progression/GameColors.h"
#include "progression/GameOptions.h"
#include "world/GlobeControl.h"
#include "world/SeaAreas.h"

namespace shoal {

namespace {

constexpr float kFloorHeight = -120;

// The driver's and the shark's view of the grid.
class MapHook final : public IMapGrid {
public:
    void CheckPlayerPosition(const float3& position) override { GameMap::CheckPlayerPosition(position); }
};

struct MapState {
    GameMap* instance = nullptr;
    MapHook hook;
};

MapState& State() {
    return Locator<MapState, ServiceTier::Scene>::value();
}

// Hunters and fish by level (index 0 is the first level); the origin cell gets fewer hunters.
void Budget(int level, bool origin, int& hunters, float& fish) {
    const float tank = static_cast<float>(GameOptions::UFishInTank(GameOptions::UFishLevel()));
    if (level == 0) {
        hunters = 0;
        // A budget of 0 leaves the cell's grounds without schools, so on the first level the
        // origin cell has none; the other cells get a fixed 2000 whatever the tank holds.
        fish = origin ? 0.0f : 2000.0f;
    } else if (level <= 3) {
        hunters = 0;
        fish = tank;
    } else if (level <= 9) {
        hunters = origin ? 1 : 5;
        fish = tank;
    } else {
        hunters = origin ? 2 : 8;
        fish = tank;
    }
}

// The longitude of a sea seen from this level's origin: the copy a turn either way that lies
// nearest, since the map runs past the date line.
float NearestTurn(float longitude, float origin) {
    return origin + SeaAreas::LongitudeStep(origin, longitude);
}

}  // namespace

uint32_t GameMap::CellHash(int latitude, int longitude) {
    // Unsigned arithmetic lets negative corners wrap instead of overflowing: corner (1, 2) gives
    // 10770183 and corner (0, -1) gives 10737412. Changing a number here changes what the sea
    // cells hold.
    return static_cast<uint32_t>(longitude) + static_cast<uint32_t>(latitude) * 32768u + 10737413u;
}

GameMap::CellPlan GameMap::PlanCell(int latitude, int longitude, bool origin) {
    CellPlan plan;
    plan.latitude = latitude;
    plan.longitude = longitude;
    plan.isLand = GlobeControl::InsideLand(static_cast<float>(latitude), static_cast<float>(longitude));
    plan.hash = CellHash(latitude, longitude);
    Budget(GameOptions::Mission(), origin, plan.hunters, plan.fishBudget);
    return plan;
}

int GameMap::CellIndex(float coordinate) {
    // Cells are centred on multiples of 500, hence the half-cell shift: -250 up to just under 250
    // is cell 0, and 250 is cell 1. A plain cast would put -300 in cell 0; floor gives -1.
    return static_cast<int>(std::floor((coordinate + kChunkSize / 2.0f) / kChunkSize));
}

GameMap* GameMap::Instance() {
    return State().instance;
}

void GameMap::Init() {
    if (GameMap* map = Instance()) map->ReGenerateMap();
}

void GameMap::CheckPlayerPosition(const float3& position) {
    if (GameMap* map = Instance()) map->GenerateForPosition(position);
}

void GameMap::Awake() {
    MapState& state = State();
    state.instance = this;
    GameHooks hooks = GameHooks::Current();
    hooks.map = &state.hook;
    GameHooks::Install(hooks);
}

void GameMap::OnDestroy() {
    MapState& state = State();
    // A newer map may have taken over the instance; the old one must then leave both it and the
    // hook alone.
    if (state.instance != this) return;
    state.instance = nullptr;
    if (GameHooks::Current().map == &state.hook) {
        GameHooks hooks = GameHooks::Current();
        hooks.map = nullptr;
        GameHooks::Install(hooks);
    }
}

void GameMap::ReGenerateMap() {
    Log::Message("<color=#FFA100>[main]</color> ReGenerateMap");
    for (auto it = _map.rbegin(); it != _map.rend(); ++it) GameObject::Destroy(**it);
    _map.clear();
    for (auto& [index, chunk] : _chunks) {
        chunk->Destroy();
        GameObject::Destroy(chunk->gameObject());
    }
    _chunks.clear();
    _centre = nullptr;
    const int a = GameOptions::UFishInTank(GameOptions::UFishLevel());
    Log::Message(fmt::format("[main] fishes:{}", a));
    MakeCentre();
    if (!GameOptions::FirstMission()) {
        // 40 percent of the tank, rounded up, but at least 400: a tank of 900 gives 400, one of
        // 2000 gives 800.
        const int school = std::max(static_cast<int>(std::ceil(0.4 * a)), 400);
        if (_centre) _centre->GetComponent<MapChunkSpawn>()->Spawn(school);
    }
    MakeSeas();
    GenerateForPosition(float3(0));
}

void GameMap::MakeCentre() {
    // The draws are all taken before the template is asked for, so missing art does not change the
    // global random sequence.
    const int r = Random::Range(0, 5);
    const float scale = Random::Range(1.0f, 1.1f);
    const float u = Random::Range(-2.0f, 2.0f);
    const float w = Random::Range(-2.0f, 2.0f);
    const float3 at(0, kFloorHeight, 0);
    if (GameObject* ground = CResources::Instantiate("Prefab/Env/G" + std::to_string(r), at)) {
        ground->transform().localScale *= scale;
        ground->transform().SetRotation(steering::LookAlong(-float3(u, 0, w)));
        _map.push_back(ground);
    }
    // The centre's school has its own object, so it comes even when the ground's art is missing.
    GameObject& holder = GameObject::Create("CenterSpawn");
    holder.transform().localPosition = at;
    holder.AddComponent<MapChunkSpawn>();
    _map.push_back(&holder);
    _centre = &holder;
}

void GameMap::MakeSeas() {
    const float originLat = GameOptions::Latitude();
    const float originLon = GameOptions::Longitude();
    for (const SeaArea& area : SeaAreas::Builtin()) {
        // With the origin at 170, a sea at -170 becomes 190, which puts it 2000 units east and not
        // 34000 west.
        const float lon = NearestTurn(area.longitude, originLon);
        GameObject& object = GameObject::Create("Sea " + area.nameEn, &transform());
        // One degree is 100 units, the same scale as 5 degrees to a 500-unit cell; the radius is
        // scaled likewise.
        object.transform().localPosition =
            float3((lon - originLon) * 100.0f, 0.0f, (area.latitude - originLat) * 100.0f);
        GameSea& sea = object.AddComponent<GameSea>();
        sea.Name = area.name;
        sea.NameEn = area.nameEn;
        sea.Radius = area.radius * 100.0f;
        _map.push_back(&object);
    }
}

void GameMap::GenerateForPosition(const float3& position) {
    const float s = _chunkSize;
    const int cx = CellIndex(position.x);
    const int cz = CellIndex(position.z);
    const MapChunk& chunk = CheckGenerateFor(cx, cz);
    if (chunk.Theme != _currentTheme) {
        _currentTheme = chunk.Theme;
        GameColors::SetTheme(_currentTheme);
    }
    if (GameOptions::LevelIsBoss()) return;
    // More than a quarter cell from the centre counts as leaning: in cell 0, 130 gives 1, 125
    // gives 0 and -130 gives -1. At (130, -200) the cells (1, 0), (0, -1) and (1, -1) are built
    // too.
    const auto ahead = [&](float v, int c) {
        const float centre = s * static_cast<float>(c);
        if (v > centre + s / 4.0f) return 1;
        if (v < centre - s / 4.0f) return -1;
        return 0;
    };
    const int gx = ahead(position.x, cx);
    const int gz = ahead(position.z, cz);
    if (gx != 0) CheckGenerateFor(cx + gx, cz);
    if (gz != 0) {
        CheckGenerateFor(cx, cz + gz);
        if (gx != 0) CheckGenerateFor(cx + gx, cz + gz);
    }
}

MapChunk& GameMap::CheckGenerateFor(int x, int z) {
    if (auto it = _chunks.find({x, z}); it != _chunks.end()) {
        it->second->ReactivateIfNeed();
        return *it->second;
    }
    const float s = _chunkSize;
    GameObject& object = GameObject::Create(fmt::format("Chunk {},{}", x, z), &transform());
    object.transform().localPosition = float3(s * static_cast<float>(x), 0, s * static_cast<float>(z));
    MapChunk& chunk = object.AddComponent<MapChunk>();
    // The cast truncates towards zero: 12.5 becomes 12 and -2.5 becomes -2.
    const int lat = static_cast<int>(GameOptions::Latitude() + 5.0f * static_cast<float>(z));
    const int lon = static_cast<int>(GameOptions::Longitude() + 5.0f * static_cast<float>(x));
    const CellPlan plan = PlanCell(lat, lon, x == 0 && z == 0);
    // Generate reads these fields, so they must be filled in first.
    chunk.IsLand = plan.isLand;
    chunk.Latitude = plan.latitude;
    chunk.Longitude = plan.longitude;
    chunk.Hash = plan.hash;
    chunk.Hunters = plan.hunters;
    // A third of the cell, about 167, keeps what is placed within the cell's half width of 250.
    chunk.Generate(plan.fishBudget, s / 3.0f);
    _chunks.emplace(std::pair{x, z}, &chunk);
    _map.push_back(&object);
    return chunk;
}

}  // namespace shoal
