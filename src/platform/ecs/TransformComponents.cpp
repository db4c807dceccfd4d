/*
 * Converts a full matrix, or translation, rotation and scale, to the three stored columns and
 * back. The y scale is dropped on the way in, so Matrix() returns a unit up column whatever the
 * source had.
 */
#include "platform/ecs/TransformComponents.h"

#include <cmath>

namespace shoal::ecs {

float4x4 LocalToWorld::Matrix() const {
    float3 up = glm::cross(Forward, Right);
    const float len2 = glm::dot(up, up);
    // Parallel or zero columns give a zero cross product; world up then stands in, avoiding a
    // division by zero.
    up = len2 > 1.17549435e-38f ? up / std::sqrt(len2) : float3(0, 1, 0);
    float4x4 m(1.0f);
    m[0] = float4(Right, 0);
    m[1] = float4(up, 0);
    m[2] = float4(Forward, 0);
    m[3] = float4(Position, 1);
    return m;
}

LocalToWorld LocalToWorld::FromMatrix(const float4x4& m) {
    LocalToWorld l;
    l.Right = float3(m[0]);
    l.Forward = float3(m[2]);
    l.Position = float3(m[3]);
    return l;
}

LocalToWorld LocalToWorld::FromTRS(const float3& translation, const quaternion& rotation, const float3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    LocalToWorld l;
    l.Right = r[0] * scale.x;
    l.Forward = r[2] * scale.z;
    l.Position = translation;
    return l;
}

}  // namespace shoal::ecs
