// The steering eight rows at a time with AVX2, chosen at run time (BestSteerRows). Only plain AVX
// arithmetic: no fused multiply-add, so the results are those of the SSE2 kernel.
#include <immintrin.h>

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

// Eight floats under one name, with the operations below as free functions, so that the shared
// kernel templates can be written once and instantiated for this width. Load and Store use the
// aligned instructions: their addresses must be multiples of 32, or the processor faults.
struct V8 {
    __m256 v;
    static constexpr int kWidth = 8;
    static V8 Load(const float* p) { return {_mm256_load_ps(p)}; }
    static V8 Set(float x) { return {_mm256_set1_ps(x)}; }
    static V8 Zero() { return {_mm256_setzero_ps()}; }
    void Store(float* p) const { _mm256_store_ps(p, v); }
};

inline V8 operator+(V8 a, V8 b) {
    return {_mm256_add_ps(a.v, b.v)};
}
inline V8 operator-(V8 a, V8 b) {
    return {_mm256_sub_ps(a.v, b.v)};
}
inline V8 operator*(V8 a, V8 b) {
    return {_mm256_mul_ps(a.v, b.v)};
}
inline V8 operator/(V8 a, V8 b) {
    return {_mm256_div_ps(a.v, b.v)};
}
inline V8 operator|(V8 a, V8 b) {
    return {_mm256_or_ps(a.v, b.v)};
}
inline V8 And(V8 mask, V8 a) {
    return {_mm256_and_ps(mask.v, a.v)};
}
inline V8 AndNot(V8 mask, V8 a) {
    return {_mm256_andnot_ps(mask.v, a.v)};
}
// Takes a where the mask is set, else b. The blend looks just at each lane's sign bit, and its
// operands come in the order false, true.
inline V8 Select(V8 mask, V8 a, V8 b) {
    return {_mm256_blendv_ps(b.v, a.v, mask.v)};
}
inline V8 Sqrt(V8 a) {
    return {_mm256_sqrt_ps(a.v)};
}
inline V8 Abs(V8 a) {
    return {_mm256_and_ps(a.v, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)))};
}
inline V8 Neg(V8 a) {
    return {_mm256_xor_ps(a.v, _mm256_castsi256_ps(_mm256_set1_epi32(static_cast<int>(0x80000000u))))};
}
// Drops the fraction by way of 32-bit integers: -2.7 gives -2. NaN and values outside the int
// range come back as -2147483648.
inline V8 Truncate(V8 a) {
    return {_mm256_cvtepi32_ps(_mm256_cvttps_epi32(a.v))};
}
// Ordered, non-signalling comparisons: false for NaN, like the SSE2 ones.
inline V8 Lt(V8 a, V8 b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)};
}
inline V8 Le(V8 a, V8 b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)};
}
inline V8 Gt(V8 a, V8 b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)};
}
inline V8 Ge(V8 a, V8 b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)};
}
// NaN is the one value that is unordered with itself.
inline V8 IsNan(V8 a) {
    return {_mm256_cmp_ps(a.v, a.v, _CMP_UNORD_Q)};
}
inline void TruncateToInt(V8 a, int32_t* out) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), _mm256_cvttps_epi32(a.v));
}
inline int Bits(V8 mask) {
    return _mm256_movemask_ps(mask.v);
}

}  // namespace
}  // namespace shoal::detail

#include "flock/BoidSteeringKernel.h"

namespace shoal::detail {
namespace {

// The loads below read runs of four floats that cross field borders, so these layouts have to
// hold. A checked field that moves, or a struct that changes size, stops the build here instead of
// mixing up values.
static_assert(sizeof(ecs::LocalToWorld) == 9 * sizeof(float) &&
              offsetof(ecs::LocalToWorld, Forward) == 3 * sizeof(float));
static_assert(sizeof(BoidGroup) == 8 * sizeof(float) && offsetof(BoidGroup, speed) == 4 * sizeof(float) &&
              offsetof(BoidGroup, centerArea) == 7 * sizeof(float));
// A pose is the first six floats of a transform, which lets the hash pass copy it with one memcpy.
static_assert(sizeof(BoidPose) == 6 * sizeof(float) &&
              offsetof(BoidPose, heading) == offsetof(ecs::LocalToWorld, Forward));
static_assert(sizeof(BoidCell) == 12 * sizeof(float) && offsetof(BoidCell, count) == 6 * sizeof(float) &&
              offsetof(BoidCell, target) == 8 * sizeof(float) &&
              offsetof(BoidCell, obstacleSqDistance) == 10 * sizeof(float));

inline __m256i GatherI(const int32_t* base, __m256i index) {
    return _mm256_i32gather_epi32(base, index, 4);
}
// Lanes with a clear mask are not read from memory and yield 0, so an index of -1 does no harm
// there.
inline V8 MaskGatherF(const float* base, __m256i index, V8 mask) {
    return {_mm256_mask_i32gather_ps(_mm256_setzero_ps(), base, index, mask.v, 4)};
}
inline V8 Mask(__m256i m) {
    return {_mm256_castsi256_ps(m)};
}

// Four values of each of eight rows (row k at rows[k * stride]) to four lanes-of-eight vectors: the
// load is two 128-bit halves per vector and a 4x4 transpose inside each half.
inline void Transpose8x4(const float* const rows[8], V8 out[4]) {
    __m256 v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(rows[k])), _mm_loadu_ps(rows[k + 4]), 1);
    // For rows a, b, c, d the unpacks give a0 b0 a1 b1 and c0 d0 c1 d1; 0x44 joins the low pairs
    // into a0 b0 c0 d0 and 0xEE the high pairs into a1 b1 c1 d1. Rows 4 to 7 go through the upper
    // halves alike, so lane k belongs to row k.
    const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]);
    const __m256 t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]);
    const __m256 t3 = _mm256_unpackhi_ps(v[2], v[3]);
    out[0] = {_mm256_shuffle_ps(t0, t2, 0x44)};
    out[1] = {_mm256_shuffle_ps(t0, t2, 0xEE)};
    out[2] = {_mm256_shuffle_ps(t1, t3, 0x44)};
    out[3] = {_mm256_shuffle_ps(t1, t3, 0xEE)};
}

// The reverse: four vectors to four consecutive values of each of eight rows.
inline void Untranspose4x8(const V8 in[4], float* const rows[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(in[0].v, in[1].v);
    const __m256 t1 = _mm256_unpackhi_ps(in[0].v, in[1].v);
    const __m256 t2 = _mm256_unpacklo_ps(in[2].v, in[3].v);
    const __m256 t3 = _mm256_unpackhi_ps(in[2].v, in[3].v);
    const __m256 r[4] = {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE),
                         _mm256_shuffle_ps(t1, t3, 0x44), _mm256_shuffle_ps(t1, t3, 0xEE)};
    // A 4x4 transpose undoes itself, so the same shuffles serve; the low halves now hold rows 0 to
    // 3 and the high halves rows 4 to 7.
    for (int k = 0; k < 4; ++k) {
        _mm_storeu_ps(rows[k], _mm256_castps256_ps128(r[k]));
        _mm_storeu_ps(rows[k + 4], _mm256_extractf128_ps(r[k], 1));
    }
}

inline __m256i Ints(V8 v) {
    return _mm256_castps_si256(v.v);
}

// Eight rows: the transforms, groups and cells are read four values at a time and transposed.
__attribute__((always_inline)) inline void LoadLanes(const ecs::LocalToWorld* transforms, const BoidGroup* groups,
                                                     const int32_t* cellOf, const SteerCells& sc, int32_t obstacleCheck,
                                                     float R2s, Lanes<V8>& out) {
    const float* rows[8];
    V8 v[4];
    // Each load takes one float more than the vector has: the first of the next vector in the same
    // row, which is dropped.
    for (int k = 0; k < 8; ++k) rows[k] = &transforms[k].Position.x;
    Transpose8x4(rows, v);
    out.P = {v[0], v[1], v[2]};
    for (int k = 0; k < 8; ++k) rows[k] = &transforms[k].Forward.x;
    Transpose8x4(rows, v);
    out.F = {v[0], v[1], v[2]};
    for (int k = 0; k < 8; ++k) rows[k] = &groups[k].speed;
    Transpose8x4(rows, v);
    out.speed = v[0];
    out.centerX = v[1];
    out.centerZ = v[2];
    out.centerArea = v[3];

    const BoidCell* cells[8];
    for (int k = 0; k < 8; ++k) cells[k] = sc.cells + cellOf[k];
    for (int k = 0; k < 8; ++k) rows[k] = &cells[k]->sumHeading.x;
    Transpose8x4(rows, v);
    out.H = {v[0], v[1], v[2]};
    const V8 sx = v[3];
    for (int k = 0; k < 8; ++k) rows[k] = &cells[k]->sumPosition.y;
    Transpose8x4(rows, v);
    out.S = {sx, v[0], v[1]};
    // count, target and obstacle are integers that travelled as floats. Shuffles leave bits alone,
    // so reinterpreting recovers them; a numeric conversion would not.
    const __m256i count = Ints(v[2]);
    for (int k = 0; k < 8; ++k) rows[k] = reinterpret_cast<const float*>(&cells[k]->target);
    Transpose8x4(rows, v);
    const __m256i target = Ints(v[0]);
    const __m256i obstacle = Ints(v[1]);
    const V8 q = v[2];

    out.others = {_mm256_cvtepi32_ps(_mm256_sub_epi32(count, _mm256_set1_epi32(1)))};
    // Index -1 stands for no target or obstacle; greater than -1 accepts 0 and up.
    const __m256i none = _mm256_set1_epi32(-1);
    out.hasTarget = Mask(_mm256_cmpgt_epi32(target, none));
    out.T = {V8::Zero(), V8::Zero(), V8::Zero()};
    if (Bits(out.hasTarget)) {
        // The gather counts in floats and a position has three: target 4 is read at 12, 13 and 14.
        const __m256i t3 = _mm256_mullo_epi32(target, _mm256_set1_epi32(3));
        const float* t = &sc.targetsPositions->x;
        out.T = {MaskGatherF(t, t3, out.hasTarget), MaskGatherF(t + 1, t3, out.hasTarget),
                 MaskGatherF(t + 2, t3, out.hasTarget)};
    }
    // An obstacle whose squared distance exceeds R2s is treated like none: its mask, distance and
    // position all become 0.
    out.hasObstacle = And(Mask(_mm256_cmpgt_epi32(obstacle, none)), Le(q, V8::Set(R2s)));
    out.obstacleSqDistance = And(out.hasObstacle, q);
    // Takes a cell of at least 6 boids whose obstacle is the one numbered obstacleCheck; 5 boids
    // are too few.
    out.inspected =
        And(out.hasObstacle, Mask(_mm256_and_si256(_mm256_cmpgt_epi32(count, _mm256_set1_epi32(5)),
                                                   _mm256_cmpeq_epi32(obstacle, _mm256_set1_epi32(obstacleCheck)))));
    out.O = {V8::Zero(), V8::Zero(), V8::Zero()};
    if (Bits(out.hasObstacle)) {
        const __m256i o3 = _mm256_mullo_epi32(obstacle, _mm256_set1_epi32(3));
        const float* o = &sc.obstaclesPositions->x;
        out.O = {MaskGatherF(o, o3, out.hasObstacle), MaskGatherF(o + 1, o3, out.hasObstacle),
                 MaskGatherF(o + 2, o3, out.hasObstacle)};
    }
}

inline void StoreRows(const Vec3<V8>& P, const Vec3<V8>& F, const Vec3<V8>& R, int lanes, ecs::LocalToWorld* rows) {
    // A full store writes eight rows, which in a short last block would run over rows past the
    // end.
    if (lanes < 8) {
        StoreRowsOneByOne(P, F, R, lanes, rows);
        return;
    }
    // Each row is nine floats: [P.xyz F.x] [F.yz R.xy] [R.z].
    float* out[8];
    const V8 first[4] = {P.x, P.y, P.z, F.x};
    for (int k = 0; k < 8; ++k) out[k] = &rows[k].Position.x;
    Untranspose4x8(first, out);
    const V8 second[4] = {F.y, F.z, R.x, R.y};
    for (int k = 0; k < 8; ++k) out[k] = &rows[k].Forward.y;
    Untranspose4x8(second, out);
    // The ninth float goes alone, since a four-float store here would overwrite the next row's
    // start.
    alignas(32) float rz[8];
    R.z.Store(rz);
    for (int k = 0; k < 8; ++k) rows[k].Right.z = rz[k];
}

// Eight rows of the hash pass with vector loads and stores. Declines (false) when a kind is so large
// that kind * 100000 needs 64 bits; the caller then takes the block lane by lane.
inline bool HashFullBlock(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int64_t index0, V8 c, V8 ox,
                          V8 oz, BoidPose* poses, uint64_t* keys, uint32_t& lo, uint32_t& hi) {
    const float* rows[8];
    V8 v[4];
    for (int k = 0; k < 8; ++k) rows[k] = reinterpret_cast<const float*>(&groups[k].group);
    Transpose8x4(rows, v);
    const __m256i type = Ints(v[1]);
    // 21474 * 100000 = 2147400000 still fits in 32 bits, 21475 * 100000 does not. Nothing has been
    // written when the block is declined, so the caller can redo it from scratch.
    const __m256i limit = _mm256_set1_epi32(21474);
    if (!_mm256_testz_si256(_mm256_or_si256(_mm256_cmpgt_epi32(type, limit),
                                            _mm256_cmpgt_epi32(_mm256_sub_epi32(_mm256_setzero_si256(), limit), type)),
                            _mm256_set1_epi32(-1))) {
        return false;
    }
    const V8 kinds{_mm256_cvtepi32_ps(_mm256_mullo_epi32(type, _mm256_set1_epi32(100000)))};
    for (int k = 0; k < 8; ++k) rows[k] = &transforms[k].Position.x;
    Transpose8x4(rows, v);
    // For kind 3, cell size 8 and offset positions x 20, z 12 the key is 2 + 300000 + 1 * 1000 =
    // 301002. The sum is in floats, so the order of the additions is part of the result.
    const V8 sum = FloorAny((v[0] + ox) / c) + kinds + FloorAny((v[2] + oz) / c) * V8::Set(1000.0f);
    // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7fffffff and 0
    // becomes 0x80000000.
    const __m256i key = _mm256_xor_si256(_mm256_cvttps_epi32(sum.v), _mm256_set1_epi32(static_cast<int>(0x80000000u)));
    const auto first = static_cast<int32_t>(index0);
    const __m256i index = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    // Pairs each index as low word with its key as high word. The unpacks yield rows 0 1 4 5 and 2
    // 3 6 7; the permutes below put them back in order 0 to 7.
    const __m256i low = _mm256_unpacklo_epi32(index, key);
    const __m256i high = _mm256_unpackhi_epi32(index, key);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + index0), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + index0 + 4), _mm256_permute2x128_si256(low, high, 0x31));
    alignas(32) uint32_t k8[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(k8), key);
    for (int k = 0; k < 8; ++k) {
        lo = k8[k] < lo ? k8[k] : lo;
        hi = k8[k] > hi ? k8[k] : hi;
        __builtin_memcpy(static_cast<void*>(poses + index0 + k), &transforms[k], sizeof(BoidPose));
    }
    return true;
}

// For every lattice point (x, y) mod 256, the gradient numbers of its four corners (x, y), (x + 1, y),
// (x, y + 1), (x + 1, y + 1), three bits each: one look-up instead of six.
// Plain arrays here: a library template instantiated in this file would be compiled for AVX2 and might
// be the copy the linker keeps for everyone.
int32_t g_noiseCorners[256 * 256];

// Fills the table on the first call; initialising a local static is thread-safe in C++, so threads
// that arrive together wait for one fill.
const int32_t* NoiseCornerTable() {
    static const bool filled = [] {
        int32_t* t = g_noiseCorners;
        for (int x = 0; x < 256; ++x) {
            const int a = kNoisePerm[x];
            const int b = kNoisePerm[(x + 1) & 255];
            for (int y = 0; y < 256; ++y) {
                const int h00 = kNoisePerm[(a + y) & 255] & 7;
                const int h10 = kNoisePerm[(b + y) & 255] & 7;
                const int h01 = kNoisePerm[(a + y + 1) & 255] & 7;
                const int h11 = kNoisePerm[(b + y + 1) & 255] & 7;
                // Corner numbers 1, 2, 3, 4 pack to 1 + 16 + 192 + 2048 = 2257.
                t[x * 256 + y] = h00 | h10 << 3 | h01 << 6 | h11 << 9;
            }
        }
        return true;
    }();
    return filled ? g_noiseCorners : nullptr;
}

inline void NoiseCorners(V8 fx, V8 fy, V8 g[8]) {
    static const int32_t* const table = NoiseCornerTable();
    const __m256i mask = _mm256_set1_epi32(255);
    // Out-of-range lanes convert to the minimum, which the mask keeps in the table; their result is replaced.
    const __m256i ix = _mm256_and_si256(_mm256_cvttps_epi32(fx.v), mask);
    const __m256i iy = _mm256_and_si256(_mm256_cvttps_epi32(fy.v), mask);
    // ix * 256 + iy, the order in which the table was filled. The mask wraps negatives as well: -1
    // becomes 255.
    const __m256i corners = GatherI(table, _mm256_or_si256(_mm256_slli_epi32(ix, 8), iy));
    const __m256i seven = _mm256_set1_epi32(7);
    // Eight gradients fill one register, so a permute by corner number replaces a memory look-up.
    const __m256 gx = _mm256_loadu_ps(kNoiseGradX);
    const __m256 gy = _mm256_loadu_ps(kNoiseGradY);
    for (int j = 0; j < 4; ++j) {
        const __m256i h = _mm256_and_si256(_mm256_srli_epi32(corners, 3 * j), seven);
        g[2 * j] = {_mm256_permutevar8x32_ps(gx, h)};
        g[2 * j + 1] = {_mm256_permutevar8x32_ps(gy, h)};
    }
}

inline V8 Join(__m128 lo, __m128 hi) {
    return {_mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1)};
}

// float((r - 0.5)^4) and float((1 - q)^3), the powers taken in double precision.
inline V8 FourthPowerFromHalf(V8 r) {
    // Four doubles fill a register, so each half is widened on its own. Squaring twice gives the
    // fourth power: r = 1 gives 0.0625.
    const __m256d half = _mm256_set1_pd(0.5);
    __m256d lo = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(r.v)), half);
    __m256d hi = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(r.v, 1)), half);
    lo = _mm256_mul_pd(lo, lo);
    hi = _mm256_mul_pd(hi, hi);
    lo = _mm256_mul_pd(lo, lo);
    hi = _mm256_mul_pd(hi, hi);
    return Join(_mm256_cvtpd_ps(lo), _mm256_cvtpd_ps(hi));
}

// q = 0.5 gives 0.125. Rounding to float waits until after the last product.
inline V8 CubeOfOneMinus(V8 q) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d lo = _mm256_sub_pd(one, _mm256_cvtps_pd(_mm256_castps256_ps128(q.v)));
    const __m256d hi = _mm256_sub_pd(one, _mm256_cvtps_pd(_mm256_extractf128_ps(q.v, 1)));
    return Join(_mm256_cvtpd_ps(_mm256_mul_pd(_mm256_mul_pd(lo, lo), lo)),
                _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_mul_pd(hi, hi), hi)));
}

}  // namespace

// Compiled to AVX2 instructions, so calling it where CpuHasAvx2 is false stops on an illegal
// instruction.
int SteerRowsAvx2(ecs::LocalToWorld* transforms, const BoidGroup* groups, const int32_t* cellOf, int count,
                  const SteerCells& cells, const SteerParams& p, uint32_t* events) {
    return SteerRows<V8>(transforms, groups, cellOf, count, cells, p, events);
}

void HashRowsAvx2(const ecs::LocalToWorld* transforms, const BoidGroup* groups, int count, int64_t base,
                  const float3& offset, float cellSize, BoidPose* poses, uint64_t* keys, uint32_t keyRange[2]) {
    HashRows<V8>(transforms, groups, count, base, offset, cellSize, poses, keys, keyRange);
}

}  // namespace shoal::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace shoal::detail {

// Sits after the AVX2 region ends, so the test itself is compiled for the base target and can run
// on a processor without AVX2.
bool CpuHasAvx2() {
    return __builtin_cpu_supports("avx2");
}

}  // namespace shoal::detail
