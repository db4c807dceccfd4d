#pragma once

#include <filesystem>
#include <string_view>

namespace shoal {

// The flock's tuning record. The values below are the record's defaults; the shipped ones live in
// data/flock/ECSFlockSettings.json. CellSizeMin, SphereBoundarySize, avoidDistanceObstacles,
// avoidXZwhileHeightBiggerFade and distanceToAvoidTerrain divide and must stay above 0.
struct ECSFlockSettings {
    float MoveSpeed = 90;
    float CellSizeMin = 8;
    float CellSizeMax = 24;
    float varySizeSpeed = 3;
    float movementSpeedRandom1 = 0;
    float movementSpeedRandom2 = 0;
    float movementSpeedRandom3 = 0;
    float movementSpeedRandom4 = 0;
    float movementSpeedRandom5 = 0;
    float movementSpeedRandom6 = 0;
    float SeparationWeight = 1;
    float AlignmentWeight = 1;
    float CohesionWeight = 1;
    float WalkToFlockCenterWeight = 1;
    float maintainYWeight = 1;
    float yLength = 5;
    float perlinNoiseScale = 0.01f;
    float SphereBoundarySize = 50;
    float BoundaryWeight = 1;
    float goToTargetsWeight = 1;
    float avoidDistanceObstacles = 100;
    float avoidObstaclesWeight = 1;
    float avoidXZwhileHeightBiggerThan = 100;
    float avoidXZwhileHeightBiggerFade = 20;
    float obstacleKillRadius = 1;
    float distanceToAvoidTerrain = 20;
    float avoidTerrainWeight = 10;

    // Fields by name from a JSON object. A missing or non-numeric field keeps its default and is logged
    // once until ResetWarnings; text that does not parse gives the defaults and one log line.
    static ECSFlockSettings FromJson(std::string_view text);
    static ECSFlockSettings Load(const std::filesystem::path& path);
    // The shipped file in the source tree's data/ folder (defaults when it cannot be read).
    static ECSFlockSettings Shipped();
    // Forgets which lines were already said, so they are said again (a new run, a test).
    static void ResetWarnings();
};

}  // namespace shoal
