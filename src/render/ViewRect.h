#pragma once

#include "platform/Math.h"

namespace shoal {

// The part of the water plane the top-down camera sees. Sprites on the border are outside.
struct ViewRect {
    float xMin = 0;
    float xMax = 0;
    float zMin = 0;
    float zMax = 0;

    // The camera looks straight down from `cameraPosition`; it sees 1.25 × its height in depth.
    static ViewRect FromCamera(const float3& cameraPosition, float aspect) {
        const float h = glm::abs(cameraPosition.y);
        const float halfDepth = h * 1.25f * 0.5f;
        const float halfWidth = h * aspect * 1.25f * 0.5f;
        return {cameraPosition.x - halfWidth, cameraPosition.x + halfWidth, cameraPosition.z - halfDepth,
                cameraPosition.z + halfDepth};
    }

    bool Contains(float x, float z) const { return xMin < x && x < xMax && zMin < z && z < zMax; }
};

}  // namespace shoal
