#include "flock/ECSFlockSettings.h"

#include <fmt/format.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace shoal {
namespace {

struct Field {
    const char* name;
    float ECSFlockSettings::*member;
};

constexpr Field kFields[] = {
    {"MoveSpeed", &ECSFlockSettings::MoveSpeed},
    {"CellSizeMin", &ECSFlockSettings::CellSizeMin},
    {"CellSizeMax", &ECSFlockSettings::CellSizeMax},
    {"varySizeSpeed", &ECSFlockSettings::varySizeSpeed},
    {"movementSpeedRandom1", &ECSFlockSettings::movementSpeedRandom1},
    {"movementSpeedRandom2", &ECSFlockSettings::movementSpeedRandom2},
    {"movementSpeedRandom3", &ECSFlockSettings::movementSpeedRandom3},
    {"movementSpeedRandom4", &ECSFlockSettings::movementSpeedRandom4},
    {"movementSpeedRandom5", &ECSFlockSettings::movementSpeedRandom5},
    {"movementSpeedRandom6", &ECSFlockSettings::movementSpeedRandom6},
    {"SeparationWeight", &ECSFlockSettings::SeparationWeight},
    {"AlignmentWeight", &ECSFlockSettings::AlignmentWeight},
    {"CohesionWeight", &ECSFlockSettings::CohesionWeight},
    {"WalkToFlockCenterWeight", &ECSFlockSettings::WalkToFlockCenterWeight},
    {"maintainYWeight", &ECSFlockSettings::maintainYWeight},
    {"yLength", &ECSFlockSettings::yLength},
    {"perlinNoiseScale", &ECSFlockSettings::perlinNoiseScale},
    {"SphereBoundarySize", &ECSFlockSettings::SphereBoundarySize},
    {"BoundaryWeight", &ECSFlockSettings::BoundaryWeight},
    {"goToTargetsWeight", &ECSFlockSettings::goToTargetsWeight},
    {"avoidDistanceObstacles", &ECSFlockSettings::avoidDistanceObstacles},
    {"avoidObstaclesWeight", &ECSFlockSettings::avoidObstaclesWeight},
    {"avoidXZwhileHeightBiggerThan", &ECSFlockSettings::avoidXZwhileHeightBiggerThan},
    {"avoidXZwhileHeightBiggerFade", &ECSFlockSettings::avoidXZwhileHeightBiggerFade},
    {"obstacleKillRadius", &ECSFlockSettings::obstacleKillRadius},
    {"distanceToAvoidTerrain", &ECSFlockSettings::distanceToAvoidTerrain},
    {"avoidTerrainWeight", &ECSFlockSettings::avoidTerrainWeight},
};

// Each missing key is reported once per run, however often the record is loaded.
void WarnOnce(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard lock(mutex);
    if (seen.insert(line).second) Log::Warning(line);
}

}  // namespace

ECSFlockSettings ECSFlockSettings::FromJson(std::string_view text) {
    ECSFlockSettings s;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        WarnOnce(fmt::format("[flock] settings: not a JSON object, using defaults"));
        return s;
    }
    for (const Field& f : kFields) {
        const auto it = j.find(f.name);
        if (it == j.end() || !it->is_number()) {
            WarnOnce(fmt::format("[flock] settings: missing {}, using {}", f.name, s.*f.member));
            continue;
        }
        s.*f.member = it->get<float>();
    }
    return s;
}

ECSFlockSettings ECSFlockSettings::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        WarnOnce(fmt::format("[flock] settings: cannot read {}, using defaults", path.string()));
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return FromJson(buffer.str());
}

ECSFlockSettings ECSFlockSettings::Shipped() {
    return Load(Resources::DataDirectory() / "flock" / "ECSFlockSettings.json");
}

}  // namespace shoal
