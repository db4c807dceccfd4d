#pragma once

#include <string>

#include "platform/Math.h"

namespace shoal {

// One sprite of the packed atlas picture.
struct AtlasSprite {
    std::string name;
    float4 uv{1, 1, 0, 0};  // width, height, x offset, y offset as fractions; y measured from the bottom
    float2 sizePixels{0, 0};
};

}  // namespace shoal
