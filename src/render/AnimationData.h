#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace shoal {

// A named frame animation of the atlas. Every frame shares the first frame's size.
struct AnimationData {
    std::string Name;
    int32_t Index = 0;    // position in the atlas's list at registration
    float FrameTime = 0;  // seconds per frame
    float Width = 0;      // first frame's rectangle size, as texture fractions
    float Height = 0;
    std::vector<float2> Uv;  // each frame's rectangle offset
};

}  // namespace shoal
