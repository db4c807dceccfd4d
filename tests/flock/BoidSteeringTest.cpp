/*
 * Checks the flock's vector kernels against plain scalar code. SteerOne works out one boid's move
 * rule by rule, MakeScene builds rows that touch the limits of those rules, and
 * ExpectMatchesReference runs a kernel over the whole scene and compares the results and the
 * reported events. The hash check does the same against BoidSystem::CellKey. Kernels are passed as
 * function pointers, so the four-wide and eight-wide ones share each check. Because equality is by
 * bits, the order of the arithmetic in the reference matters as much as the formulas.
 */
#include "flock/BoidSteering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "flock/ClassicNoise.h"

namespace shoal {
namespace {

using detail::SteerParams;
using ecs::LocalToWorld;

// The steering of one boid written out plainly, one rule after the other, as the reference the vector
// kernels must match bit for bit.
float3 NormSafe(const float3& v) {
    const float len2 = glm::dot(v, v);
    // The limit is the smallest normal float. A zero vector fails the comparison, and so does a
    // NaN length, so both give zero instead of a division.
    return len2 > 1.17549435e-38f ? v / std::sqrt(len2) : float3(0, 0, 0);
}

struct Reference {
    LocalToWorld transform;
    bool eaten = false;
    bool crowded = false;
};

// Rules that do not apply leave their term at zero, so the final sum always has the same eight
// terms.
Reference SteerOne(const LocalToWorld& l, const BoidGroup& g, const BoidCell& cell, const std::vector<float3>& targets,
                   const std::vector<float3>& obstacles, const SteerParams& p) {
    Reference out;
    const float3 F = l.Forward;
    const float3 P = l.Position;
    const int32_t n = cell.count;
    float3 alignment(0), separation(0), cohesion(0);
    // The count and the sums include the boid itself, so it is taken out before averaging, and a
    // lone boid would divide by zero. With six boids, a heading sum of (0,0,6) and F = (1,0,0),
    // the others average (-1,0,6) / 5 = (-0.2,0,1.2).
    if (n >= 2) {
        const auto others = static_cast<float>(n - 1);
        alignment = NormSafe((cell.sumHeading - F) / others) * p.alignmentWeight;
        const float3 M = (cell.sumPosition - P) / others;
        // The factor falls to zero when the others' mean position is one cell size away and turns
        // negative beyond that, so the push becomes a pull.
        separation = (1.0f - glm::dot(M - P, M - P) / (p.cellSize * p.cellSize)) * NormSafe(P - M) * p.separationWeight;
        cohesion = NormSafe(M - P) * p.cohesionWeight;
    }
    float3 home(0);
    const float3 D(g.centerX - P.x, 0.0f - P.y, g.centerZ - P.z);
    // Distance from the group's centre as a share of its boundary. The pull starts from zero at r
    // = 0.5; at r = 1.5 the power is 1 and D counts in full. Written as !(r < 0.5), the test also
    // lets NaN through, which the kernels must copy.
    const float r = glm::length(D) / (p.sphereBoundarySize * g.centerArea);
    if (!(r < 0.5f))
        home = D * static_cast<float>(std::pow(static_cast<double>(r) - 0.5, 4.0)) * p.sphereBoundaryWeight;
    float3 height(0);
    const float band = (ClassicNoise(P.x * p.perlinNoiseScale, P.z * p.perlinNoiseScale) + 0.2f) * p.yLength;
    const float dy = 0.0f - P.y;
    // Pulls back towards y = 0 only outside the band. With a weight of 1, a band of 2 and y = 12,
    // the term is -12 * 10 * 0.1 = -12.
    if (!(band > std::fabs(dy))) height.y = dy * p.maintainYWeight * (std::fabs(dy) - band) * 0.1f;
    float3 target(0);
    // A negative index means the cell has no target; the obstacle index below works the same way.
    if (cell.target >= 0) target = NormSafe(targets[static_cast<size_t>(cell.target)] - P) * p.goToTargetsWeight;
    float3 obstacle(0);
    const float R2 = p.startAvoidingObstacleAtDistance * p.startAvoidingObstacleAtDistance;
    // The squared distance belongs to the cell, so its boids share one strength f, while the kill
    // test uses each boid's own offset W. At exactly R2, f is 0: no push, but the eaten and
    // crowded tests still run.
    if (cell.obstacle >= 0 && cell.obstacleSqDistance <= R2) {
        const float3 op = obstacles[static_cast<size_t>(cell.obstacle)];
        const float3 W = P - op;
        const float f = 1.0f - cell.obstacleSqDistance / R2;
        out.eaten = glm::dot(W, W) <= p.obstacleKillRadius * p.obstacleKillRadius;
        out.crowded = n >= 6 && p.obstacleCheck == cell.obstacle;
        obstacle = f * f * NormSafe(W) * p.avoidObstaclesWeight;
        const float h = std::fabs(op.y - P.y);
        // Far above or below the obstacle, a sideways push is added that ignores height. With a
        // threshold of 100 and a fade width of 20, a height difference of 110 gives half of it.
        if (h > p.avoidXZwhileHeightBiggerThan) {
            float fade = (h - p.avoidXZwhileHeightBiggerThan) / p.avoidXZwhileHeightBiggerFade;
            // std::clamp would hand a NaN straight back, so it is replaced by a full fade first.
            fade = std::isnan(fade) ? 1.0f : std::clamp(fade, 0.0f, 1.0f);
            obstacle += fade * f * f * NormSafe(float3(W.x, 0, W.z)) * p.avoidObstaclesWeight;
        }
    }
    float3 ground(0);
    // The push grows with the cube of closeness: at half the avoidance distance it is 0.125 of the
    // weight. The absolute value makes it act below the terrain height as well. The power is taken
    // in double and narrowed afterwards, which affects the last bits.
    const float hg = std::fabs(P.y - p.terrainY);
    if (p.distanceToAvoidTerrain >= hg) {
        ground.y = p.avoidTerrainWeight *
                   static_cast<float>(std::pow(1.0 - static_cast<double>(hg / p.distanceToAvoidTerrain), 3.0));
    }
    // Float addition depends on order, so moving a term here can change the last bit and break the
    // comparison.
    const float3 steer = alignment + separation + cohesion + home + height + target + obstacle + ground;
    // Normalising again means steering changes the direction only; speed comes from moveSpeed and
    // the group. A zero N leaves the boid where it is.
    const float3 N = NormSafe(F + steer * p.dt);
    out.transform.Position = P + N * p.moveSpeed * g.speed * p.dt;
    // The cross product of the up axis and N, which has no length when N points straight up or
    // down. Forward and Right then keep LocalToWorld's defaults instead of dividing by zero.
    const float3 right(N.z, 0.0f, -N.x);
    const float right2 = glm::dot(right, right);
    if (right2 > 1e-35f) {
        out.transform.Forward = N;
        out.transform.Right = right * (1.0f / std::sqrt(right2));
    }
    return out;
}

// Comparing bytes tells 0 from -0 and accepts a NaN with the same bits, neither of which == does.
bool SameBits(const float3& a, const float3& b) {
    return std::memcmp(&a, &b, sizeof(float3)) == 0;
}

// Row i of transforms, groups and cellOf describes one boid; cellOf points into cells, whose
// target and obstacle are indices into the last two lists.
struct Scene {
    std::vector<LocalToWorld> transforms;
    std::vector<BoidGroup> groups;
    std::vector<int32_t> cellOf;
    std::vector<BoidCell> cells;
    std::vector<float3> targets{{10, 0, 10}, {-40, 5, 3}};
    std::vector<float3> obstacles{{0, 0, 0}, {30, 150, 30}};
};

// Random boids plus the corners the rules single out: lone boids, crowded cells, a boid on the kill
// radius, a vertical and a zero heading, far-away and non-finite positions, boids high above an obstacle.
Scene MakeScene() {
    Scene s;
    // A fixed seed, so a failing row can be found again in the next run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int c = 0; c < 40; ++c) {
        BoidCell cell;
        // Counts run from 1 to 9, which covers lone boids and both sides of the crowding limit of
        // six. The sums are scaled by the count to look like that many boids, though they are not
        // added up from the rows below.
        cell.count = c % 9 + 1;
        cell.sumHeading = float3(u(rng), u(rng), u(rng)) * static_cast<float>(cell.count);
        cell.sumPosition = float3(u(rng) * 60, u(rng) * 20, u(rng) * 60) * static_cast<float>(cell.count);
        cell.target = c % 3 == 0 ? -1 : c % 2;
        cell.obstacle = c % 5 == 0 ? -1 : c % 2;
        // Up to 5000, so cells fall on both sides of the squared avoidance distance of 3600.
        cell.obstacleSqDistance = std::fabs(u(rng)) * 5000.0f;
        s.cells.push_back(cell);
    }
    auto add = [&](float3 p, float3 f, int32_t cell) {
        LocalToWorld l;
        l.Position = p;
        l.Forward = f;
        s.transforms.push_back(l);
        s.groups.push_back(BoidGroup{1, 2, 10, 0, 1.0f + 0.1f * u(rng), 5.0f, -3.0f, 0.5f + std::fabs(u(rng))});
        s.cellOf.push_back(cell);
    };
    for (int i = 0; i < 300; ++i) {
        add({u(rng) * 80, u(rng) * 30, u(rng) * 80}, NormSafe(float3(u(rng), u(rng) * 0.3f, u(rng))), i % 40);
    }
    // Dedicated cells: 40 is lone, near obstacle 0; 41 holds six, near obstacle 1 (the inspected one).
    BoidCell lone;
    lone.count = 1;
    lone.obstacle = 0;
    lone.obstacleSqDistance = 0;
    s.cells.push_back(lone);
    BoidCell crowded;
    crowded.count = 6;
    crowded.sumHeading = float3(0, 0, 6);
    // Six times (30,150,30), so the cell's mean position is that of obstacle 1.
    crowded.sumPosition = float3(180, 900, 180);
    crowded.target = 0;
    crowded.obstacle = 1;
    crowded.obstacleSqDistance = 3600;  // exactly the avoidance distance: still counts
    s.cells.push_back(crowded);
    const float inf = std::numeric_limits<float>::infinity();
    add({0, 0, 6}, {0, 0, 1}, 40);        // exactly on the kill radius
    add({0, 0, 6.001f}, {0, 0, 1}, 40);   // just outside
    add({0, 0, 0}, {0, 1, 0}, 40);        // vertical heading, eaten
    add({1, 2, 3}, {0, 0, 0}, 40);        // no heading
    add({30, 150, 36}, {1, 0, 0}, 41);    // crowded and on the kill radius of obstacle 1
    add({30, -200, 30}, {1, 0, 0}, 41);   // far below obstacle 1: the horizontal push
    add({3e9f, 0, -3e9f}, {1, 0, 0}, 7);  // beyond the noise's plain range
    add({inf, 0, 1}, {1, 0, 0}, 8);
    return s;
}

SteerParams Params() {
    // The values are given by position, so adding or moving a field of SteerParams shifts all that
    // follow.
    return SteerParams{1.0f, 1.2f,  0.8f, 1.0f,   40.0f, 13.5f, 50.0f, 1.0f,  1.0f / 60.0f, 2.0f, 0.01f,
                       1.0f, 60.0f, 1.0f, 100.0f, 20.0f, 6.0f,  0.0f,  20.0f, 10.0f,        1};
}

void ExpectMatchesReference(detail::SteerRowsFn steer, const SteerParams& p) {
    const Scene scene = MakeScene();
    // The kernel moves rows in place, so it gets a copy and the reference still sees the starting
    // positions.
    std::vector<LocalToWorld> moved = scene.transforms;
    const auto count = static_cast<int>(moved.size());
    // A boid reports at most one event, with both flags in it, so one slot per row is enough.
    std::vector<uint32_t> events(moved.size());
    const detail::SteerCells cells{scene.cells.data(), scene.targets.data(), scene.obstacles.data()};
    const int eventCount =
        steer(moved.data(), scene.groups.data(), scene.cellOf.data(), count, cells, p, events.data());
    int expectedEvents = 0;
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<size_t>(i);
        const Reference ref =
            SteerOne(scene.transforms[u], scene.groups[u], scene.cells[static_cast<size_t>(scene.cellOf[u])],
                     scene.targets, scene.obstacles, p);
        EXPECT_TRUE(SameBits(moved[u].Position, ref.transform.Position)) << "row " << i;
        EXPECT_TRUE(SameBits(moved[u].Forward, ref.transform.Forward)) << "row " << i;
        EXPECT_TRUE(SameBits(moved[u].Right, ref.transform.Right)) << "row " << i;
        if (!ref.eaten && !ref.crowded) continue;
        // Stops the test before an entry is read that the kernel did not write.
        ASSERT_LT(expectedEvents, eventCount);
        const uint32_t e = events[static_cast<size_t>(expectedEvents++)];
        // Events come in row order, with the row number in the low bits and the flags beside it.
        EXPECT_EQ(static_cast<int>(e & detail::kSteerRowMask), i);
        EXPECT_EQ((e & detail::kSteerEaten) != 0, ref.eaten) << "row " << i;
        EXPECT_EQ((e & detail::kSteerCrowded) != 0, ref.crowded) << "row " << i;
    }
    EXPECT_EQ(eventCount, expectedEvents);
    // Without an event in the scene, the comparison of events would pass without testing anything.
    EXPECT_GT(eventCount, 0);
}

// The tuned values, and the shipped ones' ground push switched off (the kernels skip that term then).
std::vector<SteerParams> ParamSets() {
    SteerParams noGround = Params();
    noGround.avoidTerrainWeight = 0;
    SteerParams negativeZero = Params();
    // Negative zero equals zero but has other bits; leaving the term out must still give the
    // reference's exact sum.
    negativeZero.avoidTerrainWeight = -0.0f;
    return {Params(), noGround, negativeZero};
}

TEST(BoidSteering, FourWideKernelMatchesTheRulesBitForBit) {
    for (const SteerParams& p : ParamSets()) ExpectMatchesReference(&detail::SteerRowsSse2, p);
}

TEST(BoidSteering, EightWideKernelMatchesTheRulesBitForBit) {
    // The instructions would crash a processor without AVX2, so the test is skipped there.
    if (!detail::CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    for (const SteerParams& p : ParamSets()) ExpectMatchesReference(&detail::SteerRowsAvx2, p);
}

// The vector hash must give CellKey's key for every input, the awkward ones included.
void ExpectHashMatchesCellKey(detail::HashRowsFn hash) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Includes negative zero, infinities, NaN and very large values: 1.7e10 over the cell size of
    // 8 is about 2.1e9, just under the limit of a signed 32-bit number.
    const std::vector<float3> positions{
        {0, 0, 0},        {-0.0f, 0, -0.5f}, {7.99f, 3, 8.0f},      {-8.0f, 0, -8.01f},   {1000.5f, 0, 0.5f},
        {0.5f, 0, 1.5f},  {3e9f, 0, 1},      {-3e9f, 0, -1},        {1.7e10f, 0, 2e7f},   {inf, 0, 0},
        {0, 0, -inf},     {nan, 0, 1},       {-2.1e6f, 0, -2.1e6f}, {123.4f, -9, -56.7f}, {5e5f, 0, 5e5f},
        {-7.5f, 0, 3e8f}, {0.25f, 0, -0.25f}};
    // Two full blocks of eight and a last row: the second block holds kinds whose product with 100000
    // needs 64 bits.
    const std::vector<int32_t> kinds{0, 1, 11, -3, 0, 0, 2, 5, 0, 1, 7, 0, 21475, 3, -30000, 4, 6};
    const float3 offset(2.5f, 4, -1.25f);
    const float cellSize = 8.0f;
    const int count = static_cast<int>(positions.size());
    std::vector<LocalToWorld> transforms(positions.size());
    std::vector<BoidGroup> groups(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        transforms[i].Position = positions[i];
        transforms[i].Forward = float3(0.5f, 0, static_cast<float>(i));
        groups[i].type = kinds[i];
    }
    // Output starts at slot 3, as when a batch is not the first, so a kernel that ignored the base
    // would write to the wrong slots and number the rows wrongly.
    const int64_t base = 3;
    std::vector<BoidPose> poses(positions.size() + 3);
    std::vector<uint64_t> keys(positions.size() + 3);
    uint32_t range[2];
    hash(transforms.data(), groups.data(), count, base, offset, cellSize, poses.data(), keys.data(), range);
    // Start values at the opposite ends, so the first row replaces both.
    uint32_t lo = ~0u, hi = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        // Flipping the top bit makes signed keys sort correctly as unsigned ones: -1 becomes
        // 0x7fffffff and 0 becomes 0x80000000. With the key in the upper half and the row in the
        // lower, sorting groups boids by cell and keeps row order within it.
        const auto expected =
            static_cast<uint32_t>(BoidSystem::CellKey(positions[i], kinds[i], offset, cellSize)) ^ 0x80000000u;
        EXPECT_EQ(keys[i + 3] >> 32, expected) << "row " << i;
        EXPECT_EQ(keys[i + 3] & 0xffffffffu, i + 3);
        EXPECT_TRUE(SameBits(poses[i + 3].position, positions[i]));
        EXPECT_TRUE(SameBits(poses[i + 3].heading, transforms[i].Forward));
        lo = std::min(lo, expected);
        hi = std::max(hi, expected);
    }
    // The reported range covers the flipped keys, the upper halves only.
    EXPECT_EQ(range[0], lo);
    EXPECT_EQ(range[1], hi);
}

TEST(BoidHashing, VectorKeysAreCellKeys) {
    ExpectHashMatchesCellKey(&detail::HashRowsSse2);
    // Left out quietly without AVX2, since the four-wide check above has already run.
    if (detail::CpuHasAvx2()) ExpectHashMatchesCellKey(&detail::HashRowsAvx2);
}

}  // namespace
}  // namespace shoal
