#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace shoal {

// Small helpers shared by the drawing code and the game.
class GameUtils {
public:
    // A width × height quad in the xy plane, centred on the origin, facing −z.
    static MeshData GenerateQuadMesh(float width, float height);

    // Whole seconds since 1970-01-01 00:00 UTC.
    static int64_t TimeCurrent();
    static int64_t TimeSecondsElapsed(int64_t t1) { return TimeCurrent() - t1; }
    static int64_t TimeSecondsElapsed(int64_t t1, int64_t t2) { return t1 - t2; }

    // The pointer seen on the water plane by the main camera; z forced to 0 when zZero.
    static float3 GetMousePosition(bool zZero);
};

}  // namespace shoal
