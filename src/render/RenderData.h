#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace shoal {

// One sprite to draw.
struct RenderData {
    float order = 0;  // drawn in descending order
    float4x4 matrix{1.0f};
    float4 uv{1, 1, 0, 0};
    float4 color{1, 1, 1, 1};
    int32_t material = 0;
};

// Descending `order`, as a strict ordering; a stable sort keeps equal orders in their input order.
struct PositionComparer {
    bool operator()(const RenderData& a, const RenderData& b) const { return a.order > b.order; }
};

}  // namespace shoal
