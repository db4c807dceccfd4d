#pragma once

#include "platform/Math.h"
#include "platform/ecs/DynamicBuffer.h"
#include "render/SpriteComponents.h"

namespace shoal {

// One frame rectangle as the entity store keeps it. The store's per-entity lists need trivially
// copyable elements, and glm's vectors are not (GLM_FORCE_CTOR_INIT gives them user-written
// copies), so the rectangle sits here as four plain floats and converts like a UvBuffer.
struct UvFrame {
    float w = 1, h = 1, x = 0, y = 0;

    UvFrame() = default;
    UvFrame(const float4& uv) : w(uv.x), h(uv.y), x(uv.z), y(uv.w) {}  // NOLINT(google-explicit-constructor)
    UvFrame(const UvBuffer& uv) : UvFrame(uv.Uv) {}                    // NOLINT(google-explicit-constructor)
    operator float4() const { return {w, h, x, y}; }                   // NOLINT(google-explicit-constructor)
};

// An entity's animation frames: the UvBuffer list of the fish (8 stored inline).
using UvFrames = ecs::DynamicBuffer<UvFrame, kUvBufferInlineCapacity>;

}  // namespace shoal
