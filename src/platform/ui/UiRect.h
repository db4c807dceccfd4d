#pragma once

#include "platform/Math.h"

namespace shoal {

// An axis-aligned rectangle. In layout space y points up (the canvas' bottom-left is the origin);
// in screen space (ScreenRect) y points down, like the renderer's pixels.
struct UiRect {
    float2 min{0, 0};
    float2 max{0, 0};

    float2 size() const { return max - min; }
    float2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(float2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

}  // namespace shoal
