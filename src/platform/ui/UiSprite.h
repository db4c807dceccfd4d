#pragma once

#include <string>

#include "platform/Math.h"

namespace shoal {

// One picture of the UI atlas: where it lies (texture fractions, top-left origin), its size in
// pixels and its nine-slice border in pixels (left, bottom, right, top; zero: not sliced).
struct UiSprite {
    std::string name;
    float2 uvMin{0, 0};
    float2 uvMax{1, 1};
    float2 size{0, 0};
    float4 border{0, 0, 0, 0};
    bool sliced() const { return border.x + border.y + border.z + border.w > 0; }
};

}  // namespace shoal
