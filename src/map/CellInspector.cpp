/*
 * Generates one map cell for a given place, level, fish tank and seed, and writes it as a single
 * line of JSON: the cell's plan next to the objects, fish markers, hunters and creatures placed in
 * it. The land file is read first, and an unusable one ends the run with 1 and a message before
 * any game state is touched. After that come preferences, random seed and options, then the globe,
 * then the plan and the chunk built from it, each step relying on those before. Services and
 * preferences are put back at the end.
 */
#include "map/CellInspector.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "map/GameMap.h"
#include "map/MapChunk.h"
#include "map/MapChunkSpawn.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/prefs/InMemoryPreferences.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "world/GlobeControl.h"
#include "world/LandFile.h"

namespace shoal {

namespace {

const char* KindName(MapChunk::Kind kind) {
    switch (kind) {
        case MapChunk::Kind::Floor: return "floor";
        case MapChunk::Kind::Ground: return "ground";
        case MapChunk::Kind::Special: return "special";
        case MapChunk::Kind::Hunter: return "hunter";
        case MapChunk::Kind::Creature: return "creature";
    }
    // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
    // when a new kind has no name here.
    return "?";
}

nlohmann::json Point(const float3& p) {
    // Rounds to three decimals in double, because a float widened as it is would print its stray
    // digits: 0.1f would come out as 0.10000000149011612 instead of 0.1.
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    return nlohmann::json::array({round(p.x), round(p.y), round(p.z)});
}

nlohmann::json Describe(const MapChunk& chunk, const GameMap::CellPlan& plan, int level, int fishTank) {
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json markers = nlohmann::json::array();
    nlohmann::json hunters = nlohmann::json::array();
    nlohmann::json creatures = nlohmann::json::array();
    // Spawn markers are matched to placed objects by order alone: the nth object with a school of
    // 0 or more takes the nth spawn. With schools -1, 40, -1, 25, the second and fourth objects
    // take spawns 0 and 1.
    size_t spawn = 0;
    for (const MapChunk::Placed& placed : chunk.placed()) {
        nlohmann::json entry = {{"template", placed.path}, {"position", Point(placed.position)}, {"made", placed.made}};
        if (placed.kind == MapChunk::Kind::Hunter) {
            hunters.push_back(entry);
        } else if (placed.kind == MapChunk::Kind::Creature) {
            creatures.push_back(entry);
        } else {
            entry["kind"] = KindName(placed.kind);
            objects.push_back(entry);
        }
        if (placed.school >= 0 && spawn < chunk.spawns().size()) {
            const MapChunkSpawn& marker = *chunk.spawns()[spawn++];
            markers.push_back({{"position", Point(placed.position)},
                               {"drawn", placed.school},
                               {"school", marker.count()},
                               {"made", marker.count() > 0}});
        }
    }
    return {{"latitude", plan.latitude},
            {"longitude", plan.longitude},
            {"level", level},
            {"fish_tank", fishTank},
            {"land", plan.isLand},
            {"open_ocean", !plan.isLand && chunk.openOcean()},
            {"hash", plan.hash},
            {"theme", chunk.Theme},
            {"hunters_max", plan.hunters},
            {"fish_budget", plan.fishBudget},
            {"special_place", chunk.specialPlace().empty() ? nlohmann::json() : nlohmann::json(chunk.specialPlace())},
            {"objects", objects},
            {"markers", markers},
            {"hunters", hunters},
            {"creatures", creatures}};
}

}  // namespace

int RunInspectCellMode(double latitude, double longitude, int level, int fishTank, uint64_t seed,
                       const std::filesystem::path& landFile, std::ostream& out, std::ostream& err) {
    const FileContents file = SafeFile::Read(landFile, FileKind::Geodata);
    // A failed read puts its problem in the same field as a failed parse, so one test below covers
    // both, along with a file that holds no polygons.
    LandFile::Result land = file.ok() ? LandFile::Parse(file.bytes) : LandFile::Result{{}, file.problem};
    if (land.problem.empty() && land.polygons.empty()) land.problem = "no land polygons";
    if (!land.problem.empty()) {
        err << "shoal: --inspect-cell: cannot use " << landFile.string() << ": " << land.problem << "\n";
        return 1;
    }

    InMemoryPreferences prefs;
    // Installed before the options are set up, so that what they keep through PlayerPrefs goes to
    // this temporary store.
    PlayerPrefs::Install(&prefs);
    Random::Seed(seed);
    GameConfig::InitDefaults();
    GameOptions::Init();
    GameOptions::SetMission(level);
    GameOptions::SetUFishLevel(fishTank);

    GlobeControl& globe = GameObject::Create("Globe").AddComponent<GlobeControl>();
    globe.SetPolygons(std::move(land.polygons));
    // The globe has its polygons before its start runs, and has started before the cell is
    // planned.
    World::Current().RunStarts();

    // The casts drop the fraction towards zero: 12.7 becomes 12 and -12.7 becomes -12.
    const GameMap::CellPlan plan = GameMap::PlanCell(static_cast<int>(latitude), static_cast<int>(longitude), false);
    GameObject& cell = GameObject::Create("Chunk");
    MapChunk& chunk = cell.AddComponent<MapChunk>();
    // Generate takes only the fish budget and a size, so the rest of the plan has to be in the
    // chunk's fields before the call.
    chunk.IsLand = plan.isLand;
    chunk.Latitude = plan.latitude;
    chunk.Longitude = plan.longitude;
    chunk.Hash = plan.hash;
    chunk.Hunters = plan.hunters;
    chunk.Generate(plan.fishBudget, GameMap::kChunkSize / 3.0f);
    out << Describe(chunk, plan, level, fishTank).dump() << "\n";

    Services::ResetAll();
    // The store is a local of this function, so PlayerPrefs must let go of it before the return.
    PlayerPrefs::Install(nullptr);
    return 0;
}

}  // namespace shoal
