/*
 * Derives the cell size and hash offset from the game time alone, using sines and cosines, so no
 * state accumulates between frames. The most recently constructed controller serves the static
 * accessors, and built-in defaults stand in when there is no controller or it has no settings.
 */
#include "flock/ECSController.h"

#include <cmath>

namespace shoal {
namespace {
ECSController* g_instance = nullptr;
const ECSFlockSettings kDefaults{};
}  // namespace

ECSController::ECSController(const ECSFlockSettings* settings) : flockSettings(settings) {
    g_instance = this;
    _cellSizeVaried = settings ? settings->CellSizeMin : kDefaults.CellSizeMin;
}

ECSController::~ECSController() {
    // A newer controller may have replaced this one, and its registration must survive.
    if (g_instance == this) g_instance = nullptr;
}

ECSController* ECSController::Instance() {
    return g_instance;
}

const ECSFlockSettings& ECSController::FlockParams() {
    return g_instance && g_instance->flockSettings ? *g_instance->flockSettings : kDefaults;
}

void ECSController::Start() {
    s_terrainY = 0;
}

void ECSController::Update(double time) {
    const ECSFlockSettings& s = flockSettings ? *flockSettings : kDefaults;
    const float t = static_cast<float>(time);
    // The sine is mapped to [0, 1]: with sizes 8 and 24, a sine of 0 gives 16.
    _cellSizeVaried = s.CellSizeMin + (0.5f + 0.5f * std::sin(t * s.varySizeSpeed)) * (s.CellSizeMax - s.CellSizeMin);
    varySpeedOffset1 = 0.5f + 0.5f * std::cos(t * s.movementSpeedRandom4) + 0.1f;
    varySpeedOffset2 = 0.5f + 0.5f * std::sin(t * s.movementSpeedRandom5) + 0.1f;
    varySpeedOffset3 = 0.5f + 0.5f * std::cos(t * s.movementSpeedRandom6) + 0.1f;
    // Uses the size and speed offsets computed above, so it comes last; each axis stays within
    // half a cell.
    _positionNeighbourCubeOffset = float3(std::sin(t * s.movementSpeedRandom1 * varySpeedOffset1),
                                          std::cos(t * s.movementSpeedRandom2 * varySpeedOffset2),
                                          std::sin(t * s.movementSpeedRandom3 * varySpeedOffset3)) *
                                   _cellSizeVaried * 0.5f;
}

}  // namespace shoal
