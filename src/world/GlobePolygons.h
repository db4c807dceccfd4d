#pragma once

#include <vector>

#include "platform/Math.h"

namespace shoal {

// One land mass: (latitude, longitude) points in degrees; the last point joins the first.
struct GlobePolygons {
    std::vector<float2> Points;
};

}  // namespace shoal
