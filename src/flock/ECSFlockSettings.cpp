/*
 * Fills the tuning record from JSON through a table that ties key names to members. Shipped picks
 * the path, Load reads the file and FromJson parses it, and a failure at either of the last two
 * steps yields a record of defaults rather than an error. The callers therefore get a usable
 * record either way, and the log is the only sign that the defaults were used. One warning object
 * is shared by all loads.
 */
#include "flock/ECSFlockSettings.h"

#include <fmt/format.h>

#include <string>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"

namespace shoal {
namespace {

// Pairs a JSON key with the float member it fills, so one loop can read the whole record.
struct Field {
    const char* name;
    float ECSFlockSettings::*member;
};

// A member without a row here is not read from JSON and keeps its default, so a new float setting
// needs a row as well as a declaration.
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

// Built on first use and kept for the rest of the run, so what has already been said is remembered
// across separate loads.
WarningOnce& Warnings() {
    static WarningOnce once;
    return once;
}

}  // namespace

void ECSFlockSettings::ResetWarnings() {
    Warnings().Reset();
}

ECSFlockSettings ECSFlockSettings::FromJson(std::string_view text) {
    ECSFlockSettings s;
    const auto j = Json::Parse(text);
    // Valid JSON that is not an object, such as an array, is turned away too, because the fields
    // are looked up by name.
    if (!j || !j->is_object()) {
        Warnings().Warn("[flock] settings: not a JSON object, using defaults");
        return s;
    }
    const JsonFields fields(*j, "[flock] settings", &Warnings());
    // The member's current value is passed as the fallback: without a yLength key, s.yLength stays
    // 5.
    for (const Field& f : kFields) s.*f.member = fields.Require(f.name, s.*f.member);
    return s;
}

ECSFlockSettings ECSFlockSettings::Load(const std::filesystem::path& path) {
    const FileContents file = SafeFile::Read(path, FileKind::Settings);
    if (!file.ok()) {
        Warnings().Warn(
            fmt::format("[flock] settings: cannot read {}: {}, using defaults", path.string(), file.problem));
        return {};
    }
    return FromJson(file.bytes);
}

ECSFlockSettings ECSFlockSettings::Shipped() {
    return Load(Resources::DataDirectory() / "flock" / "ECSFlockSettings.json");
}

}  // namespace shoal
