// The steering four rows at a time with SSE2, which every x86-64 processor has.
#include <emmintrin.h>

#include "flock/BoidSteering.h"
#include "flock/ClassicNoise.h"

namespace shoal::detail {
namespace {

// Four float lanes in one register. Comparisons return a V4 whose lanes are all ones or all zeros,
// which And, AndNot and Select use as bit masks and Bits turns into an int.
struct V4 {
    __m128 v;
    static constexpr int kWidth = 4;
    // Load and Store need 16-byte alignment, which the kernel's alignas(32) buffers meet.
    static V4 Load(const float* p) { return {_mm_load_ps(p)}; }
    static V4 Set(float x) { return {_mm_set1_ps(x)}; }
    static V4 Zero() { return {_mm_setzero_ps()}; }
    void Store(float* p) const { _mm_store_ps(p, v); }
};

inline V4 operator+(V4 a, V4 b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline V4 operator-(V4 a, V4 b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline V4 operator*(V4 a, V4 b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline V4 operator/(V4 a, V4 b) {
    return {_mm_div_ps(a.v, b.v)};
}
inline V4 operator|(V4 a, V4 b) {
    return {_mm_or_ps(a.v, b.v)};
}
inline V4 And(V4 mask, V4 a) {
    return {_mm_and_ps(mask.v, a.v)};
}
// a where mask is clear.
inline V4 AndNot(V4 mask, V4 a) {
    return {_mm_andnot_ps(mask.v, a.v)};
}
// Blends bit by bit, so each mask lane must be all ones or all zeros.
inline V4 Select(V4 mask, V4 a, V4 b) {
    return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))};
}
inline V4 Sqrt(V4 a) {
    return {_mm_sqrt_ps(a.v)};
}
inline V4 Abs(V4 a) {
    return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)))};
}
// Flips the sign bit, so +0 becomes -0, whereas subtracting from zero would give +0.
inline V4 Neg(V4 a) {
    return {_mm_xor_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u))))};
}
// Goes through int32, so NaN and lanes outside its range come back as -2^31; callers of Floor must
// replace those. For -2.5 this gives -2, which Floor then lowers to -3.
inline V4 Truncate(V4 a) {
    return {_mm_cvtepi32_ps(_mm_cvttps_epi32(a.v))};
}
inline V4 Lt(V4 a, V4 b) {
    return {_mm_cmplt_ps(a.v, b.v)};
}
inline V4 Le(V4 a, V4 b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
// False when either side is NaN, which is how NormSafe turns a NaN length into zero.
inline V4 Gt(V4 a, V4 b) {
    return {_mm_cmpgt_ps(a.v, b.v)};
}
inline V4 Ge(V4 a, V4 b) {
    return {_mm_cmpge_ps(a.v, b.v)};
}
inline V4 IsNan(V4 a) {
    return {_mm_cmpunord_ps(a.v, a.v)};
}
// Out must be 16-byte aligned.
inline void TruncateToInt(V4 a, int32_t* out) {
    _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_cvttps_epi32(a.v));
}
// Bit k is the sign bit of lane k.
inline int Bits(V4 mask) {
    return _mm_movemask_ps(mask.v);
}

}  // namespace
}  // namespace shoal::detail

#include "flock/BoidSteeringKernel.h"

namespace shoal::detail {
namespace {

// The kernel finds this and the next three functions through their V4 arguments when it is
// instantiated, so they can follow the header whose types they need.
inline void LoadLanes(const ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf,
                      const SteerCells& sc, int32_t obstacleCheck, float R2s, Lanes<V4>& out) {
    LoadLanesOneByOne(transforms, groups, cellOf, sc, obstacleCheck, R2s, out);
}

inline void NoiseCorners(V4 fx, V4 fy, V4 g[8]) {
    NoiseCornersOneByOne(fx, fy, g);
}

// The four-wide hash takes every block lane by lane.
inline bool HashFullBlock(const ecs::LocalToWorld*, const BoidGroup*, int64_t, V4, V4, V4, BoidPose*, uint64_t*,
                          uint32_t&, uint32_t&) {
    // False sends HashRows on to its own loop; true would skip the block, leaving its poses, keys
    // and key range unwritten.
    return false;
}

inline void StoreRows(const Vec3<V4>& P, const Vec3<V4>& F, const Vec3<V4>& R, int lanes, ecs::LocalToWorld* rows) {
    StoreRowsOneByOne(P, F, R, lanes, rows);
}

// float((r - 0.5)^4) and float((1 - q)^3), the powers taken in double precision.
inline V4 FourthPowerFromHalf(V4 r) {
    const __m128d half = _mm_set1_pd(0.5);
    __m128d lo = _mm_sub_pd(_mm_cvtps_pd(r.v), half);
    // The conversion widens only the low two lanes, so the upper pair is moved down first.
    __m128d hi = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(r.v, r.v)), half);
    // Squaring twice gives the fourth power: r = 2.5 leaves 2, then 4, then 16.
    lo = _mm_mul_pd(lo, lo);
    hi = _mm_mul_pd(hi, hi);
    lo = _mm_mul_pd(lo, lo);
    hi = _mm_mul_pd(hi, hi);
    return {_mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi))};
}

// Rounds to float only after the cube: q = 0.5 gives 0.125. Above 1 the result is negative.
inline V4 CubeOfOneMinus(V4 q) {
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d lo = _mm_sub_pd(one, _mm_cvtps_pd(q.v));
    const __m128d hi = _mm_sub_pd(one, _mm_cvtps_pd(_mm_movehl_ps(q.v, q.v)));
    const __m128d lo3 = _mm_mul_pd(_mm_mul_pd(lo, lo), lo);
    const __m128d hi3 = _mm_mul_pd(_mm_mul_pd(hi, hi), hi);
    return {_mm_movelh_ps(_mm_cvtpd_ps(lo3), _mm_cvtpd_ps(hi3))};
}

}  // namespace

// Moves the rows in place and returns the number of events written, at most one per row, so events
// needs room for count entries.
int SteerRowsSse2(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
                  const SteerCells& cells, const SteerParams& p, uint32_t* events) {
    return SteerRows<V4>(transforms, groups, cellOf, count, cells, p, events);
}

void HashRowsSse2(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base,
                  const float3& offset, float cellSize, BoidPose* poses, uint64_t* keys, uint32_t keyRange[2]) {
    HashRows<V4>(transforms, groups, count, base, offset, cellSize, poses, keys, keyRange);
}

// The processor is tested once, on the first call.
SteerRowsFn BestSteerRows() {
    static const SteerRowsFn best = CpuHasAvx2() ? &SteerRowsAvx2 : &SteerRowsSse2;
    return best;
}

HashRowsFn BestHashRows() {
    static const HashRowsFn best = CpuHasAvx2() ? &HashRowsAvx2 : &HashRowsSse2;
    return best;
}

}  // namespace shoal::detail
