/*
 * Works on direction vectors of any length, with a fixed answer for those too short to normalise.
 */
#include "actors/Steering.h"

#include <algorithm>
#include <cmath>
namespace shoal::steering {

float3 RotateTowards(const float3& from, const float3& to, float maxRadians) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lt < 1e-6f) return lf < 1e-6f ? float3(0, 0, 1) : from / lf;
    const float3 b = to / lt;
    if (lf < 1e-6f) return b;
    const float3 a = from / lf;
    // Rounding can put the dot product of two unit vectors just past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle <= maxRadians) return b;
    float3 axis = glm::cross(a, b);
    // Opposite directions have no cross product to turn about, so normalising it would divide by
    // about zero.
    if (glm::length(axis) < 1e-6f) axis = float3(0, 1, 0);
    return glm::normalize(glm::angleAxis(maxRadians, glm::normalize(axis)) * a);
}

quaternion LookAlong(const float3& forward, const float3& up) {
    if (glm::length(forward) < 1e-6f) return quaternion(1, 0, 0, 0);
    const float3 f = glm::normalize(forward);
    // Straight up or down: any up that is not along the forward will do.
    const float3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? float3(0, 0, 1) : up;
    return glm::quatLookAtLH(f, u);
}

}  // namespace shoal::steering
