/*
 * Blends the hashed gradients of the four lattice corners around a point into one smooth noise
 * value, with the lattice repeating every 256 units.
 */
#include "flock/ClassicNoise.h"

#include <cmath>
#include <cstdint>

#include "flock/FastFloor.h"

namespace shoal {
namespace {

using detail::kNoiseGradX;
using detail::kNoiseGradY;
using detail::kNoisePerm;

inline int Hash(int x, int y) {
    // Masking after each addition lets the right-hand neighbour of column 255 wrap to column 0, so
    // the pattern has no seam.
    return kNoisePerm[(kNoisePerm[x & 255] + y) & 255];
}

inline float Grad(int hash, float x, float y) {
    return kNoiseGradX[hash & 7] * x + kNoiseGradY[hash & 7] * y;
}

// Lattice coordinate modulo 256; the plain cast covers the game's range, fmod the rest.
inline int Wrap(float f) {
    return (std::fabs(f) < 1e9f ? static_cast<int>(static_cast<int64_t>(f)) : static_cast<int>(std::fmod(f, 256.0f))) &
           255;
}

inline float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + t * (b - a);
}

}  // namespace

float ClassicNoise(float x, float y) {
    // NaN and infinity stop here because converting them to an integer in Wrap would be undefined.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
    const float fx = FastFloor(x);
    const float fy = FastFloor(y);
    const int ix = Wrap(fx);
    const int iy = Wrap(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float n00 = Grad(Hash(ix, iy), dx, dy);
    const float n10 = Grad(Hash(ix + 1, iy), dx - 1.0f, dy);
    const float n01 = Grad(Hash(ix, iy + 1), dx, dy - 1.0f);
    const float n11 = Grad(Hash(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
    // Blends along x on both rows first, then between the rows along y.
    return Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

}  // namespace shoal
