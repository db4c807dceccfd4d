#pragma once

#include "flock/ECSFlockSettings.h"
#include "platform/Math.h"

namespace shoal {

// Animates the spatial-hash cell size and the offset added before hashing, once a frame before the
// flock update reads them. One per flock world; Instance() is the current one.
class ECSController {
public:
    explicit ECSController(const ECSFlockSettings* settings);
    ~ECSController();
    ECSController(const ECSController&) = delete;
    ECSController& operator=(const ECSController&) = delete;

    static ECSController* Instance();
    static const ECSFlockSettings& FlockParams();
    static float TerrainY() { return s_terrainY; }
    static void SetTerrainY(float y) { s_terrainY = y; }
    static float FromMinusOneOneToZeroOne(float f) { return 0.5f + 0.5f * f; }

    // Sets TerrainY to 0, as when the controller starts.
    void Start();
    // t: game seconds since start.
    void Update(double t);

    float CellSizeVaried() const { return _cellSizeVaried; }
    void SetCellSizeVaried(float v) { _cellSizeVaried = v; }
    float3 PositionNeighbourCubeOffset() const { return _positionNeighbourCubeOffset; }
    void SetPositionNeighbourCubeOffset(const float3& v) { _positionNeighbourCubeOffset = v; }

    const ECSFlockSettings* flockSettings;
    bool showDebug = true;  // debug drawing only
    float varySpeedOffset1 = 0;
    float varySpeedOffset2 = 0;
    float varySpeedOffset3 = 0;

private:
    float _cellSizeVaried = 0;
    float3 _positionNeighbourCubeOffset{0, 0, 0};
    static inline float s_terrainY = 0;
};

}  // namespace shoal
