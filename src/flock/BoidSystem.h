#pragma once

#include <cstdint>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/ECSFlockSettings.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityManager.h"

namespace shoal {

class ECSController;

// One spatial-hash cell after the merge: the sums over its boids, its first (lowest-index) boid and the
// nearest target and obstacle seen from that boid. 48 bytes, so the steering reads it four values at a time.
struct alignas(16) BoidCell {
    float3 sumHeading{0, 0, 0};
    float3 sumPosition{0, 0, 0};
    int32_t count = 0;
    int32_t first = 0;
    int32_t target = -1;
    int32_t obstacle = -1;
    float obstacleSqDistance = 0;
};

// A boid's position and forward vector at the start of the update, side by side for the merge.
struct BoidPose {
    float3 position{0, 0, 0};
    float3 heading{0, 0, 0};
};

// The arrays of one flock set's latest update. "Index" is a boid's position in the set's query.
struct CellsData {
    std::vector<BoidPose> poses;       // per boid, at the start of the update
    std::vector<uint64_t> sortedKeys;  // (cell key, index), ascending
    std::vector<uint64_t> scratch;
    std::vector<uint32_t> histogram;  // the sort's digit counts per block
    std::vector<int32_t> cellStart;   // per cell: its first entry in sortedKeys, then one past the end
    std::vector<int32_t> cellOfBoid;  // per boid: index into cells
    std::vector<BoidCell> cells;
    std::vector<float3> targetsPositions;
    std::vector<float3> obstaclesPositions;

    int32_t Count() const { return static_cast<int32_t>(cellOfBoid.size()); }
    // The first boid of i's cell.
    int32_t IndexOfCell(int32_t i) const {
        return cells[static_cast<size_t>(cellOfBoid[static_cast<size_t>(i)])].first;
    }
    const BoidCell& CellOf(int32_t i) const { return cells[static_cast<size_t>(cellOfBoid[static_cast<size_t>(i)])]; }
    size_t Bytes() const;
};

// Moves every fish once a frame: spatial hash into vertical columns, per-cell sums, seven steering
// terms; reports eaten fish and crowded cells near an obstacle through the two events.
class BoidSystem {
public:
    BoidSystem(ecs::EntityManager& entities, ecs::CommandBufferSystem& barrier);

    // Raised on the main thread during Update, after the set's steering has finished.
    static inline Event<int, int, float3> KilledBoidTypeAt;
    static inline Event<int, float3, float3> MaxBoidsForPosition;
    static inline int32_t NrOfBoidsAlive = 0;
    static inline int32_t NrOfObstacles = 0;
    static inline int32_t NrOfBoidsInitial = 0;
    static inline float TimeScale = 1;
    // Back to the start values (tests, a new run).
    static void ResetStatics();

    // One frame. deltaTime: the frame's seconds (scaled by TimeScale for the flock).
    void Update(const ECSFlockSettings& settings, const ECSController& controller, float deltaTime);
    // Frees every set's arrays (the system stopped running).
    void StopRunning();

    const std::vector<CellsData>& Cells() const { return _CellsData; }
    int32_t ObstacleCheck() const { return _obstacleCheck; }

    // The float32 cell key of a position, deliberately collision-prone as the game's hash has always been.
    static int32_t CellKey(const float3& position, int32_t type, const float3& offset, float cellSize);

private:
    void UpdateSet(const Boid& value, size_t slot, const ECSFlockSettings& s, const ECSController& controller,
                   float dt);

    ecs::EntityManager& _entities;
    ecs::CommandBufferSystem& _barrierCommand;
    ecs::EntityQuery _boidGroup;
    ecs::EntityQuery _boidTargetsGroup;
    ecs::EntityQuery _boidObstaclesGroup;
    std::vector<Boid> _uniqueTypes;
    std::vector<CellsData> _CellsData;
    int32_t _obstacleCheck = 0;
};

}  // namespace shoal
