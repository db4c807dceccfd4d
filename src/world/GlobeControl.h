#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "world/GlobePolygons.h"

namespace shoal {

class LandIndex;

// What the globe reads of the player shark and writes back: the plane point it drifts to when it
// has swum onto land.
struct MapDrift {
    bool _mapCorrect = false;
    float3 _mapCorrection{0.0f, 0.0f, 0.0f};
};

// The plane as the Earth: 100 plane units a degree, the plane's origin at the stored latitude and
// longitude (GameOptions), z north and x east. Keeps the shark off the land, counts the distance
// travelled on the globe and stores where a level ended. One in the scene.
//
// The map runs on past the date line without wrapping, so a longitude may be 200 or -190; the land
// (whose coastlines stop at ±180) is always asked with the longitude brought into [-180, 180),
// while the stored and reported longitudes stay as they are.
class GlobeControl : public Component {
public:
    // ---- Scene values ----
    float Radius = 1.0f;  // of the small globe model
    // The land masses: read from LandPath (in the data directory) at first activation, unless it is
    // empty or SetPolygons came first.
    std::vector<GlobePolygons> Polygons;
    std::string LandPath = "land.json";
    float EditorPolygon = 3.0f;

    // ---- The shark's place ----
    float Latitude = 0.0f;
    float Longitude = 0.0f;

    static GlobeControl* Instance();

    // ---- The small globe ----
    float3 LatLonToVector(float lat, float lon) const;
    float3 LatLonToVector(float2 point) const;
    float2 VectorToLatLon(float3 position, float3 center) const;

    // ---- Plane geometry on (lat, lon) points (see GlobeGeometry) ----
    static bool IsPointInPolygon(float2 point, std::span<const float2> polygon);
    static float DistancePointLine2D(float2 point, float2 start, float2 end);
    static float2 ProjectPointLine2D(float2 point, float2 start, float2 end);
    static float ClosestDistanceToPolygon(std::span<const float2> vertices, float2 point);
    static float2 IntersectWithPolygon(std::span<const float2> vertices, float2 point);
    static bool IsInsidePolygon(std::span<const float2> vertices, float2 point, float margin);
    static bool IsInsidePolygon(int nvert, const float* vertx, const float* verty, float testx, float testy);

    // ---- Land and travel ----
    // On land (or within 0.01 degrees of a coast); sea when there is no globe.
    static bool InsideLand(float lat, float lon);
    // The player shark's check every 0.8 s: place, drift off the land, travel.
    static void UpdatePlayerPosition(float3 position, MapDrift& player);
    // New level: forwards to the instance's ResetTravel.
    static void Reset();
    void ResetTravel();
    void CalcTravelDistance();
    // Stores the place in GameOptions, rounded to the map-cell corner (SaveGeo).
    static void Save();
    // The shown travel distance, which follows this level's smoothly.
    static float TravelDistance();
    float LevelTravelDistance() const { return _travelDistance; }

    // Replaces the land masses (scene set-up, tools, tests).
    void SetPolygons(std::vector<GlobePolygons> polygons);

    // The joystick's globe copy: attached once (by the joystick globe), asked to attach again at
    // level start and after a revive.
    static void DirtyTouchGlobe();
    static void SetTouchGlobeAttached();
    static bool TouchGlobeAttached();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float _travelDistance = 0.0f;
    float _prevLatitude = 0.0f;
    float _prevLongitude = 0.0f;
    std::shared_ptr<const LandIndex> _land;
};

}  // namespace shoal
