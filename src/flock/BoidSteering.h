#pragma once

#include <cstdint>

#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "platform/Math.h"
#include "platform/ecs/TransformComponents.h"

namespace shoal::detail {

// The steering inputs that are the same for every boid of one update (MoveBoids' settings).
struct SteerParams {
    float separationWeight, alignmentWeight, cohesionWeight, maintainYWeight, moveSpeed, cellSize;
    float sphereBoundarySize, sphereBoundaryWeight, dt, yLength, perlinNoiseScale, goToTargetsWeight;
    float startAvoidingObstacleAtDistance, avoidObstaclesWeight, avoidXZwhileHeightBiggerThan;
    float avoidXZwhileHeightBiggerFade, obstacleKillRadius, terrainY, distanceToAvoidTerrain, avoidTerrainWeight;
    int32_t obstacleCheck;
};

// The merged cells the steering reads (read-only by then).
struct SteerCells {
    const BoidCell* cells;
    const float3* targetsPositions;
    const float3* obstaclesPositions;
};

// Flags of the steering's event list: row | flags.
inline constexpr uint32_t kSteerEaten = 1u << 30;
inline constexpr uint32_t kSteerCrowded = 1u << 31;
inline constexpr uint32_t kSteerRowMask = kSteerEaten - 1;

// Steers rows [0, count) of one chunk in place: `transforms` and `groups` are its columns, `cellOf`
// each row's cell. Rows whose boid is eaten or reports a crowded cell go to `events` (room for count
// entries); returns how many. Every row gets the same arithmetic whatever the vector width, and the
// widths agree bit for bit (no fused multiply-add), so the result never depends on how rows are split.
using SteerRowsFn = int (*)(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
                            const SteerCells& cells, const SteerParams& p, uint32_t* events);

int SteerRowsSse2(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
                  const SteerCells& cells, const SteerParams& p, uint32_t* events);
// Eight rows at a time; only on processors with AVX2 (see BestSteerRows).
int SteerRowsAvx2(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
                  const SteerCells& cells, const SteerParams& p, uint32_t* events);
// The copy and hash pass over rows [0, count) of one chunk whose first row has query index `base`:
// poses[base + r] gets the row's position and forward vector, and
// keys[base + r] = (cell key with its sign bit flipped) << 32 | (base + r), the key being
// BoidSystem::CellKey's. keyRange gets the smallest and largest flipped key of these rows.
using HashRowsFn = void (*)(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base,
                            const float3& offset, float cellSize, BoidPose* poses, uint64_t* keys,
                            uint32_t keyRange[2]);
void HashRowsSse2(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base,
                  const float3& offset, float cellSize, BoidPose* poses, uint64_t* keys, uint32_t keyRange[2]);
void HashRowsAvx2(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base,
                  const float3& offset, float cellSize, BoidPose* poses, uint64_t* keys, uint32_t keyRange[2]);
HashRowsFn BestHashRows();

bool CpuHasAvx2();
// The widest kernel this processor runs.
SteerRowsFn BestSteerRows();

}  // namespace shoal::detail
