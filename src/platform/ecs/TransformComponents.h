#pragma once

#include "platform/Math.h"

namespace shoal::ecs {

// World transform of an entity, kept as the three matrix columns the game reads instead of a full 4x4:
// Right (first column, x axis with its scale), Forward (third column, z axis with its scale) and
// Position (fourth column). The up column is not kept: nothing reads it, and Matrix() rebuilds it as the
// unit vector orthogonal to Right and Forward. The renderer's yaw is atan2(Right.z, Forward.z).
struct LocalToWorld {
    float3 Position{0, 0, 0};
    float3 Forward{0, 0, 1};
    float3 Right{1, 0, 0};

    float4x4 Matrix() const;
    static LocalToWorld FromMatrix(const float4x4& m);
    // Translation, rotation and per-axis scale, as the scene builds it.
    static LocalToWorld FromTRS(const float3& translation, const quaternion& rotation, const float3& scale);
};

// Authoring-side transform parts some entities carry; no system reads them after creation.
struct Translation {
    float3 Value{0, 0, 0};
};
struct Rotation {
    quaternion Value{1, 0, 0, 0};
};
struct NonUniformScale {
    float3 Value{1, 1, 1};
};

}  // namespace shoal::ecs
