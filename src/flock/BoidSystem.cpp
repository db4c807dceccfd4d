#include "flock/BoidSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "flock/BoidSteering.h"
#include "flock/ECSController.h"
#include "platform/Services.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/jobs/JobSystem.h"
#include "platform/jobs/ParallelQueue.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered =
    Services::Register("BoidSystem", &BoidSystem::ResetStatics, ServiceTier::Game);
}  // namespace

namespace {

using ecs::LocalToWorld;

constexpr int kRadixBits = 11;
constexpr uint32_t kRadixBuckets = 1u << kRadixBits;
// Largest block of the sort.
constexpr int64_t kSortBlock = 1 << 15;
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

// floor without the library call (the baseline instruction set has no rounding instruction); the same
// value as std::floor.
inline float FastFloor(float v) {
    if (!(std::fabs(v) < 2147483648.0f)) return std::floor(v);
    const float t = static_cast<float>(static_cast<int32_t>(v));
    return t > v ? t - 1.0f : t;
}

// Stable LSD radix sort of (key << 32 | index) on the key bits that vary. Stable, so equal keys keep
// ascending indices, which makes the result the same however the work is split into blocks.
void SortKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch, std::vector<uint32_t>& hist, uint32_t minKey,
              uint32_t maxKey) {
    const int64_t n = static_cast<int64_t>(keys.size());
    const uint32_t range = maxKey - minKey;
    int bits = 0;
    while (bits < 32 && (range >> bits) != 0) ++bits;
    if (n < 2 || bits == 0) return;
    scratch.resize(keys.size());
    // Blocks of 4096 to 32768 keys: small sets still spread over the pool.
    const int64_t block = std::clamp<int64_t>((n + 15) / 16, 4096, kSortBlock);
    const int64_t blocks = (n + block - 1) / block;
    hist.resize(static_cast<size_t>(blocks) * kRadixBuckets);
    uint64_t* src = keys.data();
    uint64_t* dst = scratch.data();
    for (int shift = 0; shift < bits; shift += kRadixBits) {
        auto digit = [=](uint64_t v) {
            return ((static_cast<uint32_t>(v >> 32) - minKey) >> shift) & (kRadixBuckets - 1);
        };
        const uint32_t digits = std::min<uint32_t>(kRadixBuckets, 1u << std::min(kRadixBits, bits - shift));
        jobs::ParallelFor(0, blocks, 1, [&](int64_t b0, int64_t b1) {
            for (int64_t b = b0; b < b1; ++b) {
                uint32_t* h = hist.data() + b * kRadixBuckets;
                std::fill(h, h + digits, 0u);
                const int64_t end = std::min(n, (b + 1) * block);
                for (int64_t i = b * block; i < end; ++i) ++h[digit(src[i])];
            }
        });
        // Each block's first slot per digit: digits in order, blocks in order within a digit. Two
        // sweeps along the rows of the table rather than one down its columns.
        uint32_t total[kRadixBuckets] = {};
        for (int64_t b = 0; b < blocks; ++b) {
            const uint32_t* h = hist.data() + b * kRadixBuckets;
            for (uint32_t d = 0; d < digits; ++d) total[d] += h[d];
        }
        uint32_t running = 0;
        for (uint32_t d = 0; d < digits; ++d) {
            const uint32_t c = total[d];
            total[d] = running;
            running += c;
        }
        for (int64_t b = 0; b < blocks; ++b) {
            uint32_t* h = hist.data() + b * kRadixBuckets;
            for (uint32_t d = 0; d < digits; ++d) {
                const uint32_t c = h[d];
                h[d] = total[d];
                total[d] += c;
            }
        }
        jobs::ParallelFor(0, blocks, 1, [&](int64_t b0, int64_t b1) {
            for (int64_t b = b0; b < b1; ++b) {
                uint32_t* h = hist.data() + b * kRadixBuckets;
                const int64_t end = std::min(n, (b + 1) * block);
                int64_t i = b * block;
                // Four at a time: the digits first, so the loads and the counter updates overlap.
                for (; i + 4 <= end; i += 4) {
                    const uint64_t v0 = src[i], v1 = src[i + 1], v2 = src[i + 2], v3 = src[i + 3];
                    const uint32_t d0 = digit(v0), d1 = digit(v1), d2 = digit(v2), d3 = digit(v3);
                    dst[h[d0]++] = v0;
                    dst[h[d1]++] = v1;
                    dst[h[d2]++] = v2;
                    dst[h[d3]++] = v3;
                }
                for (; i < end; ++i) dst[h[digit(src[i])]++] = src[i];
            }
        });
        std::swap(src, dst);
    }
    if (src != keys.data()) keys.swap(scratch);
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
    data.targetsPositions.clear();
    data.obstaclesPositions.clear();
    _boidTargetsGroup.ForEachChunk([&](const ecs::ChunkView& c) {
        for (const LocalToWorld& l : c.Span<LocalToWorld>()) data.targetsPositions.push_back(l.Position);
    });
    _boidObstaclesGroup.ForEachChunk([&](const ecs::ChunkView& c) {
        for (const LocalToWorld& l : c.Span<LocalToWorld>()) data.obstaclesPositions.push_back(l.Position);
    });

    // Copy headings and positions, and hash each boid into its column.
    const float3 offset = controller.PositionNeighbourCubeOffset();
    const float cellSize = controller.CellSizeVaried();
    std::vector<uint32_t> chunkMin(chunks.size(), ~0u);
    std::vector<uint32_t> chunkMax(chunks.size(), 0u);
    const detail::HashRowsFn hashRows = detail::BestHashRows();
    jobs::ParallelFor(0, static_cast<int64_t>(chunks.size()), 1, [&](int64_t c0, int64_t c1) {
        for (int64_t ci = c0; ci < c1; ++ci) {
            const ecs::ChunkView& c = chunks[static_cast<size_t>(ci)];
            uint32_t range[2];
            hashRows(c.Column<LocalToWorld>(), c.Column<BoidGroup>(), c.Count(), c.BaseIndex(), offset, cellSize,
                     data.poses.data(), data.sortedKeys.data(), range);
            chunkMin[static_cast<size_t>(ci)] = range[0];
            chunkMax[static_cast<size_t>(ci)] = range[1];
        }
    });
    const uint32_t minKey = *std::min_element(chunkMin.begin(), chunkMin.end());
    const uint32_t maxKey = *std::max_element(chunkMax.begin(), chunkMax.end());
    SortKeys(data.sortedKeys, data.scratch, data.histogram, minKey, maxKey);

    // Cells are the runs of equal keys; number them in key order.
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

    // Merge: each cell's boids in ascending index order, one cell per worker at a time.
    const BoidPose* poses = data.poses.data();
    int32_t* cellOfBoid = data.cellOfBoid.data();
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

    // Steering.
    ecs::EntityCommandBuffer& commands = _barrierCommand.CreateCommandBuffer();
    jobs::ParallelQueue<BoidKilled> died;
    jobs::ParallelQueue<MaxBoids> maxBoids;
    const detail::SteerParams params{s.SeparationWeight,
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
                                     _obstacleCheck};
    const detail::SteerCells cells{data.cells.data(), data.targetsPositions.data(), data.obstaclesPositions.data()};
    const detail::SteerRowsFn steerRows = detail::BestSteerRows();
    jobs::ParallelFor(0, static_cast<int64_t>(chunks.size()), 1, [&](int64_t c0, int64_t c1) {
        std::vector<uint32_t> events;
        for (int64_t ci = c0; ci < c1; ++ci) {
            const ecs::ChunkView& c = chunks[static_cast<size_t>(ci)];
            const BoidGroup* g = c.Column<BoidGroup>();
            events.resize(static_cast<size_t>(c.Count()));
            const int eventCount = steerRows(c.Column<LocalToWorld>(), g, data.cellOfBoid.data() + c.BaseIndex(),
                                             c.Count(), cells, params, events.data());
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
                    maxBoids.Enqueue(
                        i, MaxBoids{cell.count, P, data.obstaclesPositions[static_cast<size_t>(cell.obstacle)]});
                }
            }
        }
    });

    // Events on the main thread, now that the steering is done.
    // Only raised when someone listens; without listeners the records are simply dropped.
    if (KilledBoidTypeAt.HasHandlers()) {
        for (const BoidKilled& k : died.Drain()) KilledBoidTypeAt.Raise(k.group, k.type, k.pos);
    }
    if (MaxBoidsForPosition.HasHandlers() && !maxBoids.Empty()) {
        // The record dequeued first among the strictly closest below the limit: the smallest distance,
        // ties to the smallest sort key, which is the order the records would be dequeued in.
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
        if (kept) MaxBoidsForPosition.Raise(kept->num, kept->pos, kept->opos);
        maxBoids.Clear();
    }

    _obstacleCheck += 1;
    if (_obstacleCheck >= static_cast<int32_t>(data.obstaclesPositions.size())) _obstacleCheck = 0;
}

}  // namespace shoal
