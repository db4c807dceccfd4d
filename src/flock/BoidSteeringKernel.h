#pragma once
// The steering of MoveBoids over W rows at a time, written once for any vector type V that offers the
// operations below (BoidSteeringSse2.cpp, BoidSteeringAvx2.cpp). Every operation is a single IEEE
// operation in the same order as the rule states it, so each width gives the same bits. Included only
// by those two files, after all library headers: the AVX2 one compiles what follows for AVX2.

#include "flock/BoidSteering.h"
#include "flock/ClassicNoise.h"

namespace shoal::detail {
namespace {

constexpr float kSteerMinNormal = 1.17549435e-38f;

template <class V>
struct Vec3 {
    V x, y, z;
};

template <class V>
inline Vec3<V> Add(const Vec3<V>& a, const Vec3<V>& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <class V>
inline Vec3<V> Sub(const Vec3<V>& a, const Vec3<V>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <class V>
inline Vec3<V> Scale(const Vec3<V>& a, V s) {
    return {a.x * s, a.y * s, a.z * s};
}
template <class V>
inline Vec3<V> Divide(const Vec3<V>& a, V s) {
    return {a.x / s, a.y / s, a.z / s};
}
template <class V>
inline V Dot(const Vec3<V>& a, const Vec3<V>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <class V>
inline Vec3<V> Keep(V mask, const Vec3<V>& a) {
    return {And(mask, a.x), And(mask, a.y), And(mask, a.z)};
}

// v / |v| when v.v is above the smallest normal float, else zero (also for NaN).
template <class V>
inline Vec3<V> NormSafe(const Vec3<V>& v) {
    const V len2 = Dot(v, v);
    return Keep(Gt(len2, V::Set(kSteerMinNormal)), Divide(v, Sqrt(len2)));
}

// The inputs of W rows, one lane each.
template <class V>
struct Lanes {
    Vec3<V> P, F, H, S, T, O;
    V others;  // the cell's count - 1
    V centerX, centerZ, centerArea, speed;
    V hasTarget, hasObstacle, inspected;  // masks
    V obstacleSqDistance;                 // 0 where there is no obstacle
};

// Fills lanes from W rows one value at a time (any width; the AVX2 file gathers instead).
template <class V>
inline void LoadLanesOneByOne(const ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf,
                              const SteerCells& sc, int32_t obstacleCheck, float R2s, Lanes<V>& out) {
    constexpr int W = V::kWidth;
    alignas(32) float v[27][W];
    for (int k = 0; k < W; ++k) {
        const ecs::LocalToWorld& l = transforms[k];
        const BoidGroup& g = groups[k];
        const BoidCell& c = sc.cells[cellOf[k]];
        const bool target = c.target >= 0;
        const float3* t = target ? sc.targetsPositions + c.target : nullptr;
        const bool obstacle = c.obstacle >= 0 && c.obstacleSqDistance <= R2s;
        const float3* o = obstacle ? sc.obstaclesPositions + c.obstacle : nullptr;
        const float in[27] = {l.Position.x,
                              l.Position.y,
                              l.Position.z,
                              l.Forward.x,
                              l.Forward.y,
                              l.Forward.z,
                              c.sumHeading.x,
                              c.sumHeading.y,
                              c.sumHeading.z,
                              c.sumPosition.x,
                              c.sumPosition.y,
                              c.sumPosition.z,
                              t ? t->x : 0.0f,
                              t ? t->y : 0.0f,
                              t ? t->z : 0.0f,
                              o ? o->x : 0.0f,
                              o ? o->y : 0.0f,
                              o ? o->z : 0.0f,
                              static_cast<float>(c.count - 1),
                              g.centerX,
                              g.centerZ,
                              g.centerArea,
                              g.speed,
                              target ? 1.0f : 0.0f,
                              obstacle ? 1.0f : 0.0f,
                              obstacle && c.count >= 6 && c.obstacle == obstacleCheck ? 1.0f : 0.0f,
                              obstacle ? c.obstacleSqDistance : 0.0f};
        for (int j = 0; j < 27; ++j) v[j][k] = in[j];
    }
    auto vec3 = [&](int j) { return Vec3<V>{V::Load(v[j]), V::Load(v[j + 1]), V::Load(v[j + 2])}; };
    out.P = vec3(0);
    out.F = vec3(3);
    out.H = vec3(6);
    out.S = vec3(9);
    out.T = vec3(12);
    out.O = vec3(15);
    out.others = V::Load(v[18]);
    out.centerX = V::Load(v[19]);
    out.centerZ = V::Load(v[20]);
    out.centerArea = V::Load(v[21]);
    out.speed = V::Load(v[22]);
    out.hasTarget = Gt(V::Load(v[23]), V::Zero());
    out.hasObstacle = Gt(V::Load(v[24]), V::Zero());
    out.inspected = Gt(V::Load(v[25]), V::Zero());
    out.obstacleSqDistance = V::Load(v[26]);
}

// Writes lanes [0, lanes) back as rows, one value at a time.
template <class V>
inline void StoreRowsOneByOne(const Vec3<V>& P, const Vec3<V>& F, const Vec3<V>& R, int lanes,
                              ecs::LocalToWorld* rows) {
    constexpr int W = V::kWidth;
    alignas(32) float v[9][W];
    const V* all[9] = {&P.x, &P.y, &P.z, &F.x, &F.y, &F.z, &R.x, &R.y, &R.z};
    for (int j = 0; j < 9; ++j) all[j]->Store(v[j]);
    for (int k = 0; k < lanes; ++k) {
        ecs::LocalToWorld& l = rows[k];
        l.Position.x = v[0][k];
        l.Position.y = v[1][k];
        l.Position.z = v[2][k];
        l.Forward.x = v[3][k];
        l.Forward.y = v[4][k];
        l.Forward.z = v[5][k];
        l.Right.x = v[6][k];
        l.Right.y = v[7][k];
        l.Right.z = v[8][k];
    }
}

// The four corner gradients of the noise lattice cell at (fx, fy), looked up one lane at a time.
template <class V>
inline void NoiseCornersOneByOne(V fxv, V fyv, V g[8]) {
    constexpr int W = V::kWidth;
    alignas(32) float fxs[W], fys[W], out[8][W];
    fxv.Store(fxs);
    fyv.Store(fys);
    for (int k = 0; k < W; ++k) {
        // Lanes beyond the plain range hold any value here; the caller replaces their result.
        const bool plain = fxs[k] > -1e9f && fxs[k] < 1e9f && fys[k] > -1e9f && fys[k] < 1e9f;
        const int ix = plain ? static_cast<int>(fxs[k]) & 255 : 0;
        const int iy = plain ? static_cast<int>(fys[k]) & 255 : 0;
        const int a = kNoisePerm[ix];
        const int b = kNoisePerm[(ix + 1) & 255];
        const int h[4] = {kNoisePerm[(a + iy) & 255] & 7, kNoisePerm[(b + iy) & 255] & 7,
                          kNoisePerm[(a + iy + 1) & 255] & 7, kNoisePerm[(b + iy + 1) & 255] & 7};
        for (int j = 0; j < 4; ++j) {
            out[2 * j][k] = kNoiseGradX[h[j]];
            out[2 * j + 1][k] = kNoiseGradY[h[j]];
        }
    }
    for (int j = 0; j < 8; ++j) g[j] = V::Load(out[j]);
}

// floor for lanes with |v| < 2^31 (the others are handled by the caller).
template <class V>
inline V Floor(V v) {
    const V t = Truncate(v);
    return t - And(Gt(t, v), V::Set(1.0f));
}

template <class V>
inline V NoiseFade(V t) {
    return t * t * t * (t * (t * V::Set(6.0f) - V::Set(15.0f)) + V::Set(10.0f));
}

// ClassicNoise over W lanes, bit for bit: the arithmetic in vectors, the table look-ups per lane.
template <class V>
inline V Noise(V x, V y) {
    constexpr int W = V::kWidth;
    // The plain cast covers |f| < 1e9; other lanes (and NaN, infinities) take the scalar routine.
    const V limit = V::Set(1e9f);
    const int rare = Bits(Ge(Abs(x), limit) | Ge(Abs(y), limit) | IsNan(x) | IsNan(y));
    const V fx = Floor(x);
    const V fy = Floor(y);
    const V dx = x - fx;
    const V dy = y - fy;
    V g[8];
    NoiseCorners(fx, fy, g);
    const V one = V::Set(1.0f);
    const V dx1 = dx - one;
    const V dy1 = dy - one;
    const V u = NoiseFade(dx);
    const V v = NoiseFade(dy);
    const V n00 = g[0] * dx + g[1] * dy;
    const V n10 = g[2] * dx1 + g[3] * dy;
    const V n01 = g[4] * dx + g[5] * dy1;
    const V n11 = g[6] * dx1 + g[7] * dy1;
    const V a = n00 + u * (n10 - n00);
    const V b = n01 + u * (n11 - n01);
    V result = a + v * (b - a);
    if (rare) {
        alignas(32) float xs[W], ys[W], out[W];
        x.Store(xs);
        y.Store(ys);
        result.Store(out);
        for (int k = 0; k < W; ++k) {
            if ((rare >> k) & 1) out[k] = ClassicNoise(xs[k], ys[k]);
        }
        result = V::Load(out);
    }
    return result;
}

template <class V>
int SteerRows(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
              const SteerCells& sc, const SteerParams& p, uint32_t* events) {
    constexpr int W = V::kWidth;
    const V zero = V::Zero();
    const V one = V::Set(1.0f);
    const float R2s = p.startAvoidingObstacleAtDistance * p.startAvoidingObstacleAtDistance;
    const float cellSize2 = p.cellSize * p.cellSize;
    const float kill2 = p.obstacleKillRadius * p.obstacleKillRadius;
    int eventCount = 0;

    for (int r0 = 0; r0 < count; r0 += W) {
        // The last block repeats its last row in the missing lanes; those lanes are not written back.
        const int lanes = count - r0 < W ? count - r0 : W;
        // Cells are in key order, not row order: fetch those of the rows after next while these are steered.
        for (int k = 2 * W; k < 3 * W && r0 + k < count; ++k) {
            // A cell can straddle two cache lines: ask for both ends.
            const auto* cell = reinterpret_cast<const char*>(sc.cells + cellOf[r0 + k]);
            __builtin_prefetch(cell);
            __builtin_prefetch(cell + sizeof(BoidCell) - 1);
        }
        // The rows stream from memory; ask for them well ahead (the gathers do not wake the prefetcher).
        if (r0 + 5 * W <= count) {
            const char* ahead = reinterpret_cast<const char*>(transforms + r0 + 4 * W);
            for (int b = 0; b < W * static_cast<int>(sizeof(ecs::LocalToWorld)); b += 64)
                __builtin_prefetch(ahead + b, 1);
            const char* aheadGroups = reinterpret_cast<const char*>(groups + r0 + 4 * W);
            for (int b = 0; b < W * static_cast<int>(sizeof(BoidGroup)); b += 64) __builtin_prefetch(aheadGroups + b);
        }
        Lanes<V> in;
        if (lanes == W) {
            LoadLanes(transforms + r0, groups + r0, cellOf + r0, sc, p.obstacleCheck, R2s, in);
        } else {
            ecs::LocalToWorld tailTransforms[W];
            BoidGroup tailGroups[W];
            int32_t tailCells[W];
            for (int k = 0; k < W; ++k) {
                const int r = r0 + (k < lanes ? k : lanes - 1);
                tailTransforms[k] = transforms[r];
                tailGroups[k] = groups[r];
                tailCells[k] = cellOf[r];
            }
            LoadLanes(tailTransforms, tailGroups, tailCells, sc, p.obstacleCheck, R2s, in);
        }
        const int anyTarget = Bits(in.hasTarget);
        const int anyObstacle = Bits(in.hasObstacle);
        const Vec3<V>& P = in.P;
        const Vec3<V>& F = in.F;
        const V n1 = in.others;

        // Alignment, separation, cohesion; zero for a lone boid.
        const V crowd = Ge(n1, one);
        const Vec3<V>& H = in.H;
        const Vec3<V>& S = in.S;
        const Vec3<V> alignment = Keep(crowd, Scale(NormSafe(Divide(Sub(H, F), n1)), V::Set(p.alignmentWeight)));
        const Vec3<V> M = Divide(Sub(S, P), n1);
        const Vec3<V> MP = Sub(M, P);
        const V closeness = one - Dot(MP, MP) / V::Set(cellSize2);
        // normsafe(P - M) is exactly -normsafe(M - P): negation is exact and the length is the same.
        const Vec3<V> toM = NormSafe(MP);
        const Vec3<V> awayM{zero - toM.x, zero - toM.y, zero - toM.z};
        const Vec3<V> separation = Keep(crowd, Scale(Scale(awayM, closeness), V::Set(p.separationWeight)));
        const Vec3<V> cohesion = Keep(crowd, Scale(toM, V::Set(p.cohesionWeight)));

        // Home sphere, the fourth power in double precision.
        Vec3<V> home;
        {
            const Vec3<V> D{in.centerX - P.x, zero - P.y, in.centerZ - P.z};
            const V r = Sqrt(Dot(D, D)) / (V::Set(p.sphereBoundarySize) * in.centerArea);
            const V outside = Ge(r, V::Set(0.5f)) | IsNan(r);
            home = Keep(outside, Scale(Scale(D, FourthPowerFromHalf(r)), V::Set(p.sphereBoundaryWeight)));
        }

        // Height band around 0 shaped by noise.
        Vec3<V> height{zero, zero, zero};
        {
            const V noise = Noise(P.x * V::Set(p.perlinNoiseScale), P.z * V::Set(p.perlinNoiseScale));
            const V band = (noise + V::Set(0.2f)) * V::Set(p.yLength);
            const V dy = zero - P.y;
            const V ady = Abs(dy);
            const V pull = AndNot(Gt(band, ady), dy * V::Set(p.maintainYWeight) * (ady - band) * V::Set(0.1f));
            height.y = pull;
        }

        Vec3<V> target{zero, zero, zero};
        if (anyTarget) {
            target = Keep(in.hasTarget, Scale(NormSafe(Sub(in.T, P)), V::Set(p.goToTargetsWeight)));
        }

        Vec3<V> obstacle{zero, zero, zero};
        if (anyObstacle) {
            const V active = in.hasObstacle;
            const Vec3<V>& O = in.O;
            const Vec3<V> Wv = Sub(P, O);
            const V d2 = Dot(Wv, Wv);
            const V f = one - in.obstacleSqDistance / V::Set(R2s);
            const int eaten = Bits(And(active, Le(d2, V::Set(kill2))));
            const int crowded = Bits(in.inspected);
            for (int k = 0; k < W && r0 + k < count; ++k) {
                const uint32_t flags =
                    (((eaten >> k) & 1) ? kSteerEaten : 0u) | (((crowded >> k) & 1) ? kSteerCrowded : 0u);
                if (flags) events[eventCount++] = static_cast<uint32_t>(r0 + k) | flags;
            }
            const V weight = V::Set(p.avoidObstaclesWeight);
            Vec3<V> term = Scale(Scale(NormSafe(Wv), f * f), weight);
            const V h = Abs(O.y - P.y);
            const V above = Gt(h, V::Set(p.avoidXZwhileHeightBiggerThan));
            if (Bits(And(active, above))) {
                V fade = (h - V::Set(p.avoidXZwhileHeightBiggerThan)) / V::Set(p.avoidXZwhileHeightBiggerFade);
                const V nan = IsNan(fade);
                fade = Select(Lt(fade, zero), zero, Select(Gt(fade, one), one, fade));
                fade = Select(nan, one, fade);
                const Vec3<V> flat{Wv.x, zero, Wv.z};
                const Vec3<V> push = Scale(Scale(NormSafe(flat), fade * f * f), weight);
                term = {Select(above, term.x + push.x, term.x), Select(above, term.y + push.y, term.y),
                        Select(above, term.z + push.z, term.z)};
            }
            obstacle = Keep(active, term);
        }

        // Ground: always upward, the cube in double precision.
        Vec3<V> ground{zero, zero, zero};
        {
            const V h = Abs(P.y - V::Set(p.terrainY));
            const V near = Ge(V::Set(p.distanceToAvoidTerrain), h);
            // A weight of +0 with a positive distance gives +0 whatever the cube: skip the division.
            uint32_t weightBits = 0;
            __builtin_memcpy(&weightBits, &p.avoidTerrainWeight, sizeof weightBits);
            const bool off = weightBits == 0 && p.distanceToAvoidTerrain > 0.0f;
            if (!off && Bits(near)) {
                const V q = h / V::Set(p.distanceToAvoidTerrain);
                ground.y = And(near, V::Set(p.avoidTerrainWeight) * CubeOfOneMinus(q));
            }
        }

        const Vec3<V> steer =
            Add(Add(Add(Add(Add(Add(Add(alignment, separation), cohesion), home), height), target), obstacle), ground);
        const V dt = V::Set(p.dt);
        const Vec3<V> N = NormSafe(Add(F, Scale(steer, dt)));
        // Forward N, up as close to world up as possible; identity when N is zero or vertical.
        const Vec3<V> right{N.z, zero, Neg(N.x)};
        const V right2 = Dot(right, right);
        const V turned = Gt(right2, V::Set(1e-35f));
        const V inv = one / Sqrt(right2);
        const Vec3<V> Pn = Add(P, Scale(Scale(Scale(N, V::Set(p.moveSpeed)), in.speed), dt));
        const Vec3<V> outF{Select(turned, N.x, zero), Select(turned, N.y, zero), Select(turned, N.z, one)};
        const Vec3<V> outR{Select(turned, right.x * inv, one), Select(turned, right.y * inv, zero),
                           Select(turned, right.z * inv, zero)};
        StoreRows(Pn, outF, outR, lanes, transforms + r0);
    }
    return eventCount;
}

// floor that is std::floor for every input: beyond 2^31 a float is already whole (or not finite).
template <class V>
inline V FloorAny(V v) {
    return Select(Lt(Abs(v), V::Set(2147483648.0f)), Floor(v), v);
}

template <class V>
void HashRows(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base,
              const float3& offset, float cellSize, BoidPose* poses, uint64_t* keys, uint32_t keyRange[2]) {
    constexpr int W = V::kWidth;
    const V c = V::Set(cellSize);
    const V ox = V::Set(offset.x);
    const V oz = V::Set(offset.z);
    uint32_t lo = ~0u, hi = 0;
    for (int r0 = 0; r0 < count; r0 += W) {
        alignas(32) float xs[W], zs[W], kinds[W];
        alignas(32) int32_t cellKeys[W];
        const int lanes = count - r0 < W ? count - r0 : W;
        if (r0 + 5 * W <= count) {
            const char* ahead = reinterpret_cast<const char*>(transforms + r0 + 4 * W);
            for (int b = 0; b < W * static_cast<int>(sizeof(ecs::LocalToWorld)); b += 64) __builtin_prefetch(ahead + b);
            const char* aheadGroups = reinterpret_cast<const char*>(groups + r0 + 4 * W);
            for (int b = 0; b < W * static_cast<int>(sizeof(BoidGroup)); b += 64) __builtin_prefetch(aheadGroups + b);
        }
        if (lanes == W && HashFullBlock(transforms + r0, groups + r0, base + r0, c, ox, oz, poses, keys, lo, hi))
            continue;
        for (int k = 0; k < W; ++k) {
            const int r = r0 + k < count ? r0 + k : count - 1;
            const ecs::LocalToWorld& l = transforms[r];
            xs[k] = l.Position.x;
            zs[k] = l.Position.z;
            // In 64 bits: a kind beyond +-21474 would overflow the 32-bit product.
            kinds[k] = static_cast<float>(static_cast<int64_t>(groups[r].type) * 100000);
        }
        for (int k = 0; k < lanes; ++k) {
            const ecs::LocalToWorld& l = transforms[r0 + k];
            float3& p = poses[base + r0 + k].position;
            float3& h = poses[base + r0 + k].heading;
            p.x = l.Position.x;
            p.y = l.Position.y;
            p.z = l.Position.z;
            h.x = l.Forward.x;
            h.y = l.Forward.y;
            h.z = l.Forward.z;
        }
        const V sum =
            FloorAny((V::Load(xs) + ox) / c) + V::Load(kinds) + FloorAny((V::Load(zs) + oz) / c) * V::Set(1000.0f);
        // The conversion truncates toward zero and gives the minimum out of range and for NaN.
        TruncateToInt(sum, cellKeys);
        for (int k = 0; k < lanes; ++k) {
            const uint32_t key = static_cast<uint32_t>(cellKeys[k]) ^ 0x80000000u;
            lo = key < lo ? key : lo;
            hi = key > hi ? key : hi;
            const uint64_t index = static_cast<uint64_t>(base + r0 + k);
            keys[index] = (static_cast<uint64_t>(key) << 32) | index;
        }
    }
    keyRange[0] = lo;
    keyRange[1] = hi;
}

}  // namespace
}  // namespace shoal::detail
