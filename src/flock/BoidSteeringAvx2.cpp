// The steering eight rows at a time with AVX2, chosen at run time (BestSteerRows). Only plain AVX
// arithmetic: no fused multiply-add, so the results are those of the SSE2 kernel.
#include <immintrin.h>

#include <array>
#include <cstddef>

#include "flock/BoidSteering.h"
#include "flock/ClassicNoise.h"

// Everything below is compiled for AVX2; the library headers above are not.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace shoal::detail {
namespace {

struct V8 {
    __m256 v;
    static constexpr int kWidth = 8;
    static V8 Load(const float* p) { return {_mm256_load_ps(p)}; }
    static V8 Set(float x) { return {_mm256_set1_ps(x)}; }
    static V8 Zero() { return {_mm256_setzero_ps()}; }
    void Store(float* p) const { _mm256_store_ps(p, v); }
};

inline V8 operator+(V8 a, V8 b) { return {_mm256_add_ps(a.v, b.v)}; }
inline V8 operator-(V8 a, V8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
inline V8 operator*(V8 a, V8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
inline V8 operator/(V8 a, V8 b) { return {_mm256_div_ps(a.v, b.v)}; }
inline V8 operator|(V8 a, V8 b) { return {_mm256_or_ps(a.v, b.v)}; }
inline V8 And(V8 mask, V8 a) { return {_mm256_and_ps(mask.v, a.v)}; }
inline V8 AndNot(V8 mask, V8 a) { return {_mm256_andnot_ps(mask.v, a.v)}; }
inline V8 Select(V8 mask, V8 a, V8 b) { return {_mm256_blendv_ps(b.v, a.v, mask.v)}; }
inline V8 Sqrt(V8 a) { return {_mm256_sqrt_ps(a.v)}; }
inline V8 Abs(V8 a) { return {_mm256_and_ps(a.v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)))}; }
inline V8 Neg(V8 a) { return {_mm256_xor_ps(a.v, _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0x80000000u))))}; }
inline V8 Truncate(V8 a) { return {_mm256_cvtepi32_ps(_mm256_cvttps_epi32(a.v))}; }
// Ordered, non-signalling comparisons: false for NaN, like the SSE2 ones.
inline V8 Lt(V8 a, V8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
inline V8 Le(V8 a, V8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)}; }
inline V8 Gt(V8 a, V8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)}; }
inline V8 Ge(V8 a, V8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)}; }
inline V8 IsNan(V8 a) { return {_mm256_cmp_ps(a.v, a.v, _CMP_UNORD_Q)}; }
inline void TruncateToInt(V8 a, int32_t* out) { _mm256_store_si256(reinterpret_cast<__m256i*>(out), _mm256_cvttps_epi32(a.v)); }
inline int Bits(V8 mask) { return _mm256_movemask_ps(mask.v); }

}  // namespace
}  // namespace shoal::detail

#include "flock/BoidSteeringKernel.h"

namespace shoal::detail {
namespace {

static_assert(sizeof(ecs::LocalToWorld) == 9 * sizeof(float) && offsetof(ecs::LocalToWorld, Forward) == 3 * sizeof(float));
static_assert(sizeof(BoidGroup) == 8 * sizeof(float) && offsetof(BoidGroup, speed) == 4 * sizeof(float) &&
              offsetof(BoidGroup, centerArea) == 7 * sizeof(float));
static_assert(sizeof(BoidCell) == 11 * sizeof(float) && offsetof(BoidCell, count) == 6 * sizeof(float) &&
              offsetof(BoidCell, obstacleSqDistance) == 10 * sizeof(float));

inline V8 GatherF(const float* base, __m256i index) { return {_mm256_i32gather_ps(base, index, 4)}; }
inline __m256i GatherI(const int32_t* base, __m256i index) { return _mm256_i32gather_epi32(base, index, 4); }
inline V8 MaskGatherF(const float* base, __m256i index, V8 mask) {
    return {_mm256_mask_i32gather_ps(_mm256_setzero_ps(), base, index, mask.v, 4)};
}
inline V8 Mask(__m256i m) { return {_mm256_castsi256_ps(m)}; }

// Eight rows, each column gathered straight from the chunk and the cells.
inline void LoadLanes(const ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, const SteerCells& sc,
                      int32_t obstacleCheck, float R2s, Lanes<V8>& out) {
    const float* l = &transforms->Position.x;
    const __m256i rows9 = _mm256_setr_epi32(0, 9, 18, 27, 36, 45, 54, 63);
    out.P = {GatherF(l, rows9), GatherF(l + 1, rows9), GatherF(l + 2, rows9)};
    out.F = {GatherF(l + 3, rows9), GatherF(l + 4, rows9), GatherF(l + 5, rows9)};
    const float* g = &groups->speed;
    const __m256i rows8 = _mm256_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56);
    out.speed = GatherF(g, rows8);
    out.centerX = GatherF(g + 1, rows8);
    out.centerZ = GatherF(g + 2, rows8);
    out.centerArea = GatherF(g + 3, rows8);

    const __m256i cell = _mm256_mullo_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cellOf)), _mm256_set1_epi32(11));
    const float* cf = &sc.cells->sumHeading.x;
    const auto* ci = reinterpret_cast<const int32_t*>(sc.cells);
    out.H = {GatherF(cf, cell), GatherF(cf + 1, cell), GatherF(cf + 2, cell)};
    out.S = {GatherF(cf + 3, cell), GatherF(cf + 4, cell), GatherF(cf + 5, cell)};
    const __m256i count = GatherI(ci + 6, cell);
    out.others = {_mm256_cvtepi32_ps(_mm256_sub_epi32(count, _mm256_set1_epi32(1)))};
    const __m256i target = GatherI(ci + 8, cell);
    const __m256i obstacle = GatherI(ci + 9, cell);
    const V8 q = GatherF(cf + 10, cell);
    const __m256i none = _mm256_set1_epi32(-1);

    out.hasTarget = Mask(_mm256_cmpgt_epi32(target, none));
    out.T = {V8::Zero(), V8::Zero(), V8::Zero()};
    if (Bits(out.hasTarget)) {
        const __m256i t3 = _mm256_mullo_epi32(target, _mm256_set1_epi32(3));
        const float* t = &sc.targetsPositions->x;
        out.T = {MaskGatherF(t, t3, out.hasTarget), MaskGatherF(t + 1, t3, out.hasTarget), MaskGatherF(t + 2, t3, out.hasTarget)};
    }
    out.hasObstacle = And(Mask(_mm256_cmpgt_epi32(obstacle, none)), Le(q, V8::Set(R2s)));
    out.obstacleSqDistance = And(out.hasObstacle, q);
    out.inspected = And(out.hasObstacle, Mask(_mm256_and_si256(_mm256_cmpgt_epi32(count, _mm256_set1_epi32(5)),
                                                               _mm256_cmpeq_epi32(obstacle, _mm256_set1_epi32(obstacleCheck)))));
    out.O = {V8::Zero(), V8::Zero(), V8::Zero()};
    if (Bits(out.hasObstacle)) {
        const __m256i o3 = _mm256_mullo_epi32(obstacle, _mm256_set1_epi32(3));
        const float* o = &sc.obstaclesPositions->x;
        out.O = {MaskGatherF(o, o3, out.hasObstacle), MaskGatherF(o + 1, o3, out.hasObstacle), MaskGatherF(o + 2, o3, out.hasObstacle)};
    }
}

inline void NoiseCorners(V8 fx, V8 fy, V8 g[8]) {
    static constexpr auto perm = [] {
        std::array<int32_t, 256> p{};
        for (size_t i = 0; i < p.size(); ++i) p[i] = kNoisePerm[i];
        return p;
    }();
    const __m256i mask = _mm256_set1_epi32(255);
    const __m256i one = _mm256_set1_epi32(1);
    // Out-of-range lanes convert to the minimum, which the mask keeps in the table; their result is replaced.
    const __m256i ix = _mm256_and_si256(_mm256_cvttps_epi32(fx.v), mask);
    const __m256i iy = _mm256_and_si256(_mm256_cvttps_epi32(fy.v), mask);
    const __m256i a = GatherI(perm.data(), ix);
    const __m256i b = GatherI(perm.data(), _mm256_and_si256(_mm256_add_epi32(ix, one), mask));
    const __m256i a0 = _mm256_add_epi32(a, iy);
    const __m256i b0 = _mm256_add_epi32(b, iy);
    const __m256i seven = _mm256_set1_epi32(7);
    const __m256i h[4] = {_mm256_and_si256(GatherI(perm.data(), _mm256_and_si256(a0, mask)), seven),
                          _mm256_and_si256(GatherI(perm.data(), _mm256_and_si256(b0, mask)), seven),
                          _mm256_and_si256(GatherI(perm.data(), _mm256_and_si256(_mm256_add_epi32(a0, one), mask)), seven),
                          _mm256_and_si256(GatherI(perm.data(), _mm256_and_si256(_mm256_add_epi32(b0, one), mask)), seven)};
    const __m256 gx = _mm256_loadu_ps(kNoiseGradX);
    const __m256 gy = _mm256_loadu_ps(kNoiseGradY);
    for (int j = 0; j < 4; ++j) {
        g[2 * j] = {_mm256_permutevar8x32_ps(gx, h[j])};
        g[2 * j + 1] = {_mm256_permutevar8x32_ps(gy, h[j])};
    }
}

inline V8 Join(__m128 lo, __m128 hi) { return {_mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1)}; }

// float((r - 0.5)^4) and float((1 - q)^3), the powers taken in double precision.
inline V8 FourthPowerFromHalf(V8 r) {
    const __m256d half = _mm256_set1_pd(0.5);
    __m256d lo = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(r.v)), half);
    __m256d hi = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(r.v, 1)), half);
    lo = _mm256_mul_pd(lo, lo);
    hi = _mm256_mul_pd(hi, hi);
    lo = _mm256_mul_pd(lo, lo);
    hi = _mm256_mul_pd(hi, hi);
    return Join(_mm256_cvtpd_ps(lo), _mm256_cvtpd_ps(hi));
}

inline V8 CubeOfOneMinus(V8 q) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d lo = _mm256_sub_pd(one, _mm256_cvtps_pd(_mm256_castps256_ps128(q.v)));
    const __m256d hi = _mm256_sub_pd(one, _mm256_cvtps_pd(_mm256_extractf128_ps(q.v, 1)));
    return Join(_mm256_cvtpd_ps(_mm256_mul_pd(_mm256_mul_pd(lo, lo), lo)), _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_mul_pd(hi, hi), hi)));
}

}  // namespace

int SteerRowsAvx2(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
                  const SteerCells& cells, const SteerParams& p, uint32_t* events) {
    return SteerRows<V8>(transforms, groups, cellOf, count, cells, p, events);
}

void HashRowsAvx2(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base, const float3& offset,
                float cellSize, float3* positions, float3* headings, uint64_t* keys, uint32_t keyRange[2]) {
    HashRows<V8>(transforms, groups, count, base, offset, cellSize, positions, headings, keys, keyRange);
}

}  // namespace shoal::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace shoal::detail {

bool CpuHasAvx2() { return __builtin_cpu_supports("avx2"); }

}  // namespace shoal::detail
