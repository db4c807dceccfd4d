#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace shoal {

// One atlas sprite as the school factory reads it.
struct SpriteData {
    float4 Uv{1, 1, 0, 0};  // atlas rectangle: width, height, x offset, y offset as texture fractions
    int32_t Material = 0;   // always 0: one atlas, one material
    float3 Size{0, 0, 1};   // sprite width and height in pixels, 1
};

}  // namespace shoal
