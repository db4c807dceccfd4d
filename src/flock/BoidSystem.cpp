#include "flock/BoidSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "flock/BoidSteering.h"
#include "flock/ECSController.h"
#include "flock/FastFloor.h"
#include "platform/Services.h"
#include "platform/ecs/ParallelForEachChunk.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/jobs/JobSystem.h"
#include "platform/jobs/ParallelQueue.h"
#include "platform/jobs/RadixSort.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kBoidSystemResetRegistered =
    Services::Register("BoidSystem", &BoidSystem::ResetStatics, ServiceTier::Game);
}  // namespace

namespace {

using ecs::LocalToWorld;

constexpr int64_t kMergeBatch = 64;
// Sorted entries per block when finding where cells start.
constexpr int64_t kRunBlock = 1 << 14;
// How many sorted entries ahead the merge fetches.
constexpr int64_t kMergeAhead = 64;

inline float DistanceSq(const float3& a, const float3& b) {
    const float3 d = a - b;
    return glm::dot(d, d);
}

// Linear nearest-point search: a later point replaces the best only when strictly closer, so the
// first of equal points wins. An empty list gives index -1 and distance 0.
inline ClosestPosition FindClosest(const float3& ref, std::span<const float3> points) {
    ClosestPosition closest;
    if (points.empty()) return closest;
    closest.nearestPositionIndex = 0;
    closest.sqDistanceToNearest = DistanceSq(ref, points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const float d = DistanceSq(ref, points[i]);
        if (d < closest.sqDistanceToNearest) {
            closest.sqDistanceToNearest = d;
            closest.nearestPositionIndex = static_cast<int32_t>(i);
        }
    }
    return closest;
}

// The boids' cell keys span [lo, hi].
struct KeySpan {
    uint32_t lo = ~0u;
    uint32_t hi = 0;
};

void GatherPositions(const ecs::EntityQuery& query, std::vector<float3>& out) {
    out.clear();
    query.ForEachChunk([&](const ecs::ChunkView& c) {
        for (const LocalToWorld& l : c.Span<LocalToWorld>()) out.push_back(l.Position);
    });
}

// Hash: copies headings and positions, and hashes each boid into its column.
KeySpan HashBoids(std::span<const ecs::ChunkView> chunks, const float3& offset, float cellSize, CellsData& data) {
    if (chunks.empty()) return {};
    std::vector<uint32_t> chunkMin(chunks.size(), ~0u);
    std::vector<uint32_t> chunkMax(chunks.size(), 0u);
    const detail::HashRowsFn hashRows = detail::BestHashRows();
    ecs::ParallelForEachChunk(chunks, [&](const ecs::ChunkView& c, size_t k) {
        uint32_t range[2];
        hashRows(c.Column<LocalToWorld>(), c.Column<BoidGroup>(), c.Count(), c.BaseIndex(), offset, cellSize,
                 data.poses.data(), data.sortedKeys.data(), range);
        chunkMin[k] = range[0];
        chunkMax[k] = range[1];
    });
    return {*std::min_element(chunkMin.begin(), chunkMin.end()), *std::max_element(chunkMax.begin(), chunkMax.end())};
}

// Sort: (key << 32 | index) ascending. The sort is stable, so equal keys keep ascending indices.
void SortByCell(const KeySpan& keys, CellsData& data) {
    if (data.sortedKeys.size() < 2 || keys.lo == keys.hi) return;
    data.scratch.resize(data.sortedKeys.size());
    const uint64_t* sorted = jobs::ParallelRadixSort(
        data.sortedKeys.data(), data.scratch.data(), data.sortedKeys.size(), keys.lo, keys.hi,
        [](uint64_t v) { return static_cast<uint32_t>(v >> 32); }, data.histogram);
    if (sorted != data.sortedKeys.data()) data.sortedKeys.swap(data.scratch);
}

// Number cells: cells are the runs of equal keys, numbered in key order; each block counts its cell starts,
// then writes them at its place.
void NumberCells(CellsData& data) {
    const auto n = static_cast<int64_t>(data.sortedKeys.size());
    const int64_t blocks = (n + kRunBlock - 1) / kRunBlock;
    std::vector<int64_t> cellsBefore(static_cast<size_t>(blocks) + 1, 0);
    const uint64_t* sorted = data.sortedKeys.data();
    auto startsCell = [sorted](int64_t j) { return j == 0 || (sorted[j] >> 32) != (sorted[j - 1] >> 32); };
    jobs::ParallelFor(0, blocks, 1, [&](int64_t b0, int64_t b1) {
        for (int64_t b = b0; b < b1; ++b) {
            int64_t count = 0;
            const int64_t end = std::min(n, (b + 1) * kRunBlock);
            for (int64_t j = b * kRunBlock; j < end; ++j) count += startsCell(j);
            cellsBefore[static_cast<size_t>(b) + 1] = count;
        }
    });
    for (int64_t b = 0; b < blocks; ++b) cellsBefore[static_cast<size_t>(b) + 1] += cellsBefore[static_cast<size_t>(b)];
    const int64_t cellCount = cellsBefore[static_cast<size_t>(blocks)];
    data.cells.resize(static_cast<size_t>(cellCount));
    data.cellStart.resize(static_cast<size_t>(cellCount) + 1);
    int32_t* cellStart = data.cellStart.data();
    cellStart[cellCount] = static_cast<int32_t>(n);
    jobs::ParallelFor(0, blocks, 1, [&](int64_t b0, int64_t b1) {
        for (int64_t b = b0; b < b1; ++b) {
            int64_t cell = cellsBefore[static_cast<size_t>(b)];
            const int64_t end = std::min(n, (b + 1) * kRunBlock);
            for (int64_t j = b * kRunBlock; j < end; ++j) {
                if (startsCell(j)) cellStart[cell++] = static_cast<int32_t>(j);
            }
        }
    });
}

// Merge: each cell's boids in ascending index order, one cell per worker at a time; its sums, its first boid
// and the nearest target and obstacle seen from there.
void MergeCells(CellsData& data) {
    const uint64_t* sorted = data.sortedKeys.data();
    const int32_t* cellStart = data.cellStart.data();
    const BoidPose* poses = data.poses.data();
    int32_t* cellOfBoid = data.cellOfBoid.data();
    const auto cellCount = static_cast<int64_t>(data.cells.size());
    jobs::ParallelFor(0, cellCount, kMergeBatch, [&](int64_t c0, int64_t c1) {
        // The members are scattered over the boid arrays; fetch a few cells' worth ahead.
        const int64_t last = cellStart[c1];
        for (int64_t j = cellStart[c0]; j < std::min(last, cellStart[c0] + kMergeAhead); ++j) {
            __builtin_prefetch(poses + static_cast<uint32_t>(sorted[j]));
        }
        for (int64_t c = c0; c < c1; ++c) {
            BoidCell& cell = data.cells[static_cast<size_t>(c)];
            const int64_t begin = cellStart[c];
            const int64_t end = cellStart[c + 1];
            for (int64_t j = begin + kMergeAhead; j < std::min(last, end + kMergeAhead); ++j) {
                // A pose can straddle two cache lines: ask for both ends.
                const auto* pose = reinterpret_cast<const char*>(poses + static_cast<uint32_t>(sorted[j]));
                __builtin_prefetch(pose);
                __builtin_prefetch(pose + sizeof(BoidPose) - 1);
                __builtin_prefetch(cellOfBoid + static_cast<uint32_t>(sorted[j]), 1);
            }
            const auto f = static_cast<uint32_t>(sorted[begin]);
            cellOfBoid[f] = static_cast<int32_t>(c);
            cell.first = static_cast<int32_t>(f);
            cell.count = 1;
            cell.sumHeading = poses[f].heading;
            cell.sumPosition = poses[f].position;
            // Reference position: the sum over the count, while the count is still 1.
            const float3 ref = cell.sumPosition / static_cast<float>(cell.count);
            const ClosestPosition target = FindClosest(ref, data.targetsPositions);
            cell.target = target.nearestPositionIndex >= 0 && target.sqDistanceToNearest < 900.0f
                              ? target.nearestPositionIndex
                              : -1;
            const ClosestPosition obstacle = FindClosest(ref, data.obstaclesPositions);
            cell.obstacle = obstacle.nearestPositionIndex;
            cell.obstacleSqDistance = obstacle.sqDistanceToNearest;
            // Sums in locals: the stores to cellOfBoid could otherwise alias the cell's count.
            int32_t count = 1;
            float3 sumHeading = cell.sumHeading;
            float3 sumPosition = cell.sumPosition;
            for (int64_t j = begin + 1; j < end; ++j) {
                const auto i = static_cast<uint32_t>(sorted[j]);
                cellOfBoid[i] = static_cast<int32_t>(c);
                count += 1;
                sumHeading += poses[i].heading;
                sumPosition += poses[i].position;
            }
            cell.count = count;
            cell.sumHeading = sumHeading;
            cell.sumPosition = sumPosition;
        }
    });
}

detail::SteerParams SteerParamsOf(const ECSFlockSettings& s, float cellSize, float dt, int32_t obstacleCheck) {
    return {s.SeparationWeight,
            s.AlignmentWeight,
            s.CohesionWeight,
            s.maintainYWeight,
            s.MoveSpeed,
            cellSize,
            s.SphereBoundarySize,
            s.BoundaryWeight,
            dt,
            s.yLength,
            s.perlinNoiseScale,
            s.goToTargetsWeight,
            s.avoidDistanceObstacles,
            s.avoidObstaclesWeight,
            s.avoidXZwhileHeightBiggerThan,
            s.avoidXZwhileHeightBiggerFade,
            s.obstacleKillRadius,
            ECSController::TerrainY(),
            s.distanceToAvoidTerrain,
            s.avoidTerrainWeight,
            obstacleCheck};
}

// Steer: the seven terms for every boid; eaten and crowded boids leave records, and the eaten a deferred
// destroy.
void SteerBoids(std::span<const ecs::ChunkView> chunks, const CellsData& data, const detail::SteerParams& params,
                ecs::EntityCommandBuffer& commands, jobs::ParallelQueue<BoidKilled>& died,
                jobs::ParallelQueue<MaxBoids>& maxBoids) {
    const detail::SteerCells cells{data.cells.data(), data.targetsPositions.data(), data.obstaclesPositions.data()};
    const detail::SteerRowsFn steerRows = detail::BestSteerRows();
    ecs::ParallelForEachChunk(chunks, [&](const ecs::ChunkView& c) {
        const BoidGroup* g = c.Column<BoidGroup>();
        std::vector<uint32_t> events(static_cast<size_t>(c.Count()));
        const int eventCount = steerRows(c.Column<LocalToWorld>(), g, data.cellOfBoid.data() + c.BaseIndex(), c.Count(),
                                         cells, params, events.data());
        // Eaten fish still moved this update; they go when the commands play back.
        for (int e = 0; e < eventCount; ++e) {
            const uint32_t ev = events[static_cast<size_t>(e)];
            const int row = static_cast<int>(ev & detail::kSteerRowMask);
            const int64_t i = c.BaseIndex() + row;
            const float3 P = data.poses[static_cast<size_t>(i)].position;
            if (ev & detail::kSteerEaten) {
                died.Enqueue(i, BoidKilled{g[row].group, g[row].type, P});
                commands.DestroyEntity(i, c.EntityAt(row));
            }
            if (ev & detail::kSteerCrowded) {
                const BoidCell& cell = data.cells[static_cast<size_t>(data.cellOfBoid[static_cast<size_t>(i)])];
                maxBoids.Enqueue(i,
                                 MaxBoids{cell.count, P, data.obstaclesPositions[static_cast<size_t>(cell.obstacle)]});
            }
        }
    });
}

// Events, on the main thread now that the steering is done. Only raised when someone listens; without
// listeners the records are simply dropped.
void RaiseEvents(jobs::ParallelQueue<BoidKilled>& died, jobs::ParallelQueue<MaxBoids>& maxBoids,
                 const ECSFlockSettings& s) {
    if (BoidSystem::KilledBoidTypeAt.HasHandlers()) {
        for (const BoidKilled& k : died.Drain()) BoidSystem::KilledBoidTypeAt.Raise(k.group, k.type, k.pos);
    }
    if (!BoidSystem::MaxBoidsForPosition.HasHandlers() || maxBoids.Empty()) return;
    // The record dequeued first among the strictly closest below the limit: the smallest distance, ties to the
    // smallest sort key, which is the order the records would be dequeued in.
    const float limit = s.avoidDistanceObstacles * s.avoidDistanceObstacles;
    const MaxBoids* kept = nullptr;
    float keptSq = 0;
    int64_t keptKey = 0;
    maxBoids.ForEachUnordered([&](int64_t key, const MaxBoids& m) {
        const float d = DistanceSq(m.pos, m.opos);
        if (d < limit && (!kept || d < keptSq || (d == keptSq && key < keptKey))) {
            kept = &m;
            keptSq = d;
            keptKey = key;
        }
    });
    if (kept) BoidSystem::MaxBoidsForPosition.Raise(kept->num, kept->pos, kept->opos);
    maxBoids.Clear();
}
}  // namespace

size_t CellsData::Bytes() const {
    return poses.capacity() * sizeof(BoidPose) + (sortedKeys.capacity() + scratch.capacity()) * sizeof(uint64_t) +
           histogram.capacity() * sizeof(uint32_t) + (cellOfBoid.capacity() + cellStart.capacity()) * sizeof(int32_t) +
           cells.capacity() * sizeof(BoidCell) +
           (targetsPositions.capacity() + obstaclesPositions.capacity()) * sizeof(float3);
}

void BoidSystem::ResetStatics() {
    KilledBoidTypeAt.Clear();
    MaxBoidsForPosition.Clear();
    NrOfBoidsAlive = 0;
    NrOfObstacles = 0;
    NrOfBoidsInitial = 0;
    TimeScale = 1;
}

int32_t BoidSystem::CellKey(const float3& p, int32_t type, const float3& offset, float cellSize) {
    const float sum = FastFloor((p.x + offset.x) / cellSize) + static_cast<float>(static_cast<int64_t>(type) * 100000) +
                      FastFloor((p.z + offset.z) / cellSize) * 1000.0f;
    // Truncation toward zero; out of range (and NaN) gives the minimum, as the hardware conversion does.
    if (!(sum > -2147483648.0f && sum < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

BoidSystem::BoidSystem(ecs::EntityManager& entities, ecs::CommandBufferSystem& barrier)
    : _entities(entities), _barrierCommand(barrier) {
    _boidGroup = entities.Query<LocalToWorld, Boid, BoidGroup>();
    _boidTargetsGroup = entities.Query<LocalToWorld, BoidTarget>();
    _boidObstaclesGroup = entities.Query<LocalToWorld, BoidObstacle>();
    _uniqueTypes.reserve(10);
}

void BoidSystem::StopRunning() {
    _CellsData.clear();
}

void BoidSystem::Update(const ECSFlockSettings& settings, const ECSController& controller, float deltaTime) {
    _uniqueTypes = _entities.UniqueSharedValues<Boid>();
    NrOfObstacles = static_cast<int32_t>(_boidObstaclesGroup.Count());
    NrOfBoidsAlive = 0;
    _boidGroup.ResetFilter();
    if (_boidGroup.Count() == 0) {
        StopRunning();
        _uniqueTypes.clear();
        return;
    }
    const float dt = deltaTime * TimeScale;
    for (size_t k = 1; k < _uniqueTypes.size(); ++k) UpdateSet(_uniqueTypes[k], k - 1, settings, controller, dt);
    _uniqueTypes.clear();
}

// One flock set: hash, sort, number cells, merge, steer, events.
void BoidSystem::UpdateSet(const Boid& value, size_t slot, const ECSFlockSettings& s, const ECSController& controller,
                           float dt) {
    _boidGroup.SetSharedFilter(value);
    const std::vector<ecs::ChunkView> chunks = _boidGroup.Chunks();
    int64_t n = 0;
    for (const auto& c : chunks) n += c.Count();
    NrOfBoidsAlive += static_cast<int32_t>(n);

    if (slot >= _CellsData.size()) _CellsData.resize(slot + 1);
    CellsData& data = _CellsData[slot];
    const auto un = static_cast<size_t>(n);
    data.poses.resize(un);
    data.sortedKeys.resize(un);
    data.cellOfBoid.resize(un);
    GatherPositions(_boidTargetsGroup, data.targetsPositions);
    GatherPositions(_boidObstaclesGroup, data.obstaclesPositions);

    const float cellSize = controller.CellSizeVaried();
    const KeySpan keys = HashBoids(chunks, controller.PositionNeighbourCubeOffset(), cellSize, data);
    SortByCell(keys, data);
    NumberCells(data);
    MergeCells(data);

    jobs::ParallelQueue<BoidKilled> died;
    jobs::ParallelQueue<MaxBoids> maxBoids;
    SteerBoids(chunks, data, SteerParamsOf(s, cellSize, dt, _obstacleCheck), _barrierCommand.CreateCommandBuffer(),
               died, maxBoids);
    RaiseEvents(died, maxBoids, s);

    _obstacleCheck += 1;
    if (_obstacleCheck >= static_cast<int32_t>(data.obstaclesPositions.size())) _obstacleCheck = 0;
}

}  // namespace shoal
