/*
 * Keeps the shark's place on Earth and the distance it has travelled, and steers it off land. The
 * driver's calls arrive through GlobeHook: UpdatePlayerPosition turns the plane position into
 * latitude and longitude, looks the point up in the land index, sets a drift when it lies on land
 * and then adds to the travel total. LateUpdate eases the published distance towards that total.
 * Static methods reach the globe through the scene's GlobeState, which Awake fills in and
 * OnDestroy empties. Start loads the land unless SetPolygons came first; with no land everything
 * is sea.
 */
#include "world/GlobeControl.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "game/GameHooks.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "progression/GameOptions.h"
#include "world/GlobeGeometry.h"
#include "world/LandFile.h"
#include "world/LandIndex.h"

namespace shoal {

namespace {

// Not π/2: the globe model's poles sit where this puts them.
constexpr float kHalfTurn = 1.5707958f;
constexpr float kEarthRadius = 6371000.0f;
constexpr float kTravelStep = 2.0f;  // degrees (|Δlat| + |Δlon|) before travel counts
constexpr float kPlaneUnitsPerDegree = 100.0f;

// The driver's view of the globe: travel reset at level start, the joystick globe after a revive.
class GlobeHook final : public IGlobe {
public:
    void ResetTravelDistance() override { GlobeControl::Reset(); }
    void MarkTouchSurfaceDirty() override { GlobeControl::DirtyTouchGlobe(); }
    void UpdatePlayerPosition(const float3& position, Drift& drift) override {
        // The old drift is passed in because a point at sea changes only the flag, and with no
        // globe nothing is written; either way the target keeps its value.
        MapDrift player{drift.on, drift.towards};
        GlobeControl::UpdatePlayerPosition(position, player);
        drift.on = player._mapCorrect;
        drift.towards = player._mapCorrection;
    }
};

// The scene's globe and what it shows; gone with the scene.
struct GlobeState {
    GlobeControl* instance = nullptr;
    float travelDistance = 0.0f;
    bool touchGlobeInit = false;
    // Lives in the scene state rather than in a globe, so its address in GameHooks stays valid
    // when one globe of the scene replaces another.
    GlobeHook hook;
};

GlobeState& State() {
    return Locator<GlobeState, ServiceTier::Scene>::value();
}

// The land read once per run: a level's new scene reuses it.
struct LandCache {
    std::string path;
    std::shared_ptr<const LandIndex> index;
    std::vector<GlobePolygons> polygons;
};

LandCache& Cache() {
    return Locator<LandCache>::value();
}

void InstallHook(GlobeState& state) {
    // Starts from the current hooks and changes one, since Install takes the whole set; a fresh
    // GameHooks would drop the others.
    GameHooks hooks = GameHooks::Current();
    hooks.globe = &state.hook;
    GameHooks::Install(hooks);
    GameOptions::SetLevelDistanceSource([] { return static_cast<double>(GlobeControl::TravelDistance()); });
}

void RemoveHook(GlobeState& state) {
    if (GameHooks::Current().globe != &state.hook) return;
    GameHooks hooks = GameHooks::Current();
    hooks.globe = nullptr;
    GameHooks::Install(hooks);
    GameOptions::SetLevelDistanceSource(nullptr);
}

}  // namespace

GlobeControl* GlobeControl::Instance() {
    return State().instance;
}

// ---- The small globe ----

float3 GlobeControl::LatLonToVector(float lat, float lon) const {
    const float phi = lat * glm::pi<float>() / 180.0f - kHalfTurn;
    const float lambda = lon * glm::pi<float>() / 180.0f;
    return {Radius * std::sin(phi) * std::cos(lambda), Radius * std::cos(phi),
            Radius * std::sin(phi) * std::sin(lambda)};
}

float3 GlobeControl::LatLonToVector(float2 point) const {
    return LatLonToVector(point.x, point.y);
}

float2 GlobeControl::VectorToLatLon(float3 position, float3 /*center*/) const {
    // Undoes the shift of LatLonToVector: y = Radius gives acos(-1), and taking off kHalfTurn
    // leaves about 90 degrees. The point must lie on the sphere, as a y beyond Radius makes acos
    // return NaN.
    const float lat = (std::acos(-position.y / Radius) - kHalfTurn) * kDegreesPerRadian;
    const float lon = (kHalfTurn - std::atan(position.x / position.z)) * kDegreesPerRadian;
    return {lat, lon};
}

// ---- Plane geometry ----

bool GlobeControl::IsPointInPolygon(float2 point, std::span<const float2> polygon) {
    return GlobeGeometry::IsPointInPolygon(point, polygon);
}
float GlobeControl::DistancePointLine2D(float2 point, float2 start, float2 end) {
    return GlobeGeometry::DistancePointLine2D(point, start, end);
}
float2 GlobeControl::ProjectPointLine2D(float2 point, float2 start, float2 end) {
    return GlobeGeometry::ProjectPointLine2D(point, start, end);
}
float GlobeControl::ClosestDistanceToPolygon(std::span<const float2> vertices, float2 point) {
    return GlobeGeometry::ClosestDistanceToPolygon(vertices, point);
}
float2 GlobeControl::IntersectWithPolygon(std::span<const float2> vertices, float2 point) {
    return GlobeGeometry::IntersectWithPolygon(vertices, point);
}
bool GlobeControl::IsInsidePolygon(std::span<const float2> vertices, float2 point, float margin) {
    return GlobeGeometry::IsInsidePolygon(vertices, point, margin);
}
bool GlobeControl::IsInsidePolygon(int nvert, const float* vertx, const float* verty, float testx, float testy) {
    return GlobeGeometry::IsInsidePolygon(nvert, vertx, verty, testx, testy);
}

// ---- Land and travel ----

bool GlobeControl::InsideLand(float lat, float lon) {
    const GlobeControl* globe = Instance();
    if (!globe || !globe->_land) return false;
    return globe->_land->InsideLand({lat, GlobeGeometry::WrapLongitude(lon)});
}

void GlobeControl::UpdatePlayerPosition(float3 position, MapDrift& player) {
    GlobeControl* globe = Instance();
    if (!globe) return;
    const float storedLatitude = GameOptions::Latitude();
    const float storedLongitude = GameOptions::Longitude();
    // Plane z runs along latitude and x along longitude, both as offsets from the stored place: z
    // = 250 with a stored latitude of 10 gives 12.5.
    globe->Latitude = position.z / kPlaneUnitsPerDegree + storedLatitude;
    globe->Longitude = position.x / kPlaneUnitsPerDegree + storedLongitude;

    // Over a pole: the latitude folds back and the longitude turns half round.
    if (globe->Latitude > 90.0f || globe->Latitude < -90.0f) {
        globe->Latitude += globe->Latitude > 90.0f ? -90.0f : 90.0f;
        globe->Longitude += globe->Longitude > 360.0f ? -180.0f : 180.0f;
    }

    player._mapCorrect = false;
    const float wrapped = GlobeGeometry::WrapLongitude(globe->Longitude);
    const float2 p{globe->Latitude, wrapped};
    const std::optional<uint32_t> polygon = globe->_land ? globe->_land->FirstLandPolygon(p) : std::nullopt;
    if (polygon) {
        // With the shark at latitude 12 and the nearest coast at 10, the target below is 10 - 2 /
        // 2 = 9, a little out to sea.
        const float2 coast = globe->_land->NearestCoast(*polygon, p);
        // Beyond the nearest coast by half the depth of the intrusion, back in the shark's longitudes.
        float2 target = coast - (p - coast) / 2.0f;
        // Land is tested in wrapped longitudes, but the shark's own may run past them: if 370
        // wraps to 10, the 360 is added back, or the correction would point a whole turn away.
        target.y += globe->Longitude - wrapped;
        player._mapCorrection = {(target.y - storedLongitude) * kPlaneUnitsPerDegree, position.y,
                                 (target.x - storedLatitude) * kPlaneUnitsPerDegree};
        player._mapCorrect = true;
    }
    globe->CalcTravelDistance();
}

void GlobeControl::Reset() {
    if (GlobeControl* globe = Instance()) globe->ResetTravel();
}

void GlobeControl::ResetTravel() {
    // Both distances go to 0: with the total left standing, LateUpdate would pull the published
    // one up again.
    State().travelDistance = 0.0f;
    _travelDistance = 0.0f;
    _prevLatitude = GameOptions::Latitude();
    _prevLongitude = GameOptions::Longitude();
}

void GlobeControl::CalcTravelDistance() {
    // The last counted point stays put on a short move, so small steps add up until they reach the
    // threshold; circling closer than that counts nothing.
    if (std::abs(Latitude - _prevLatitude) + std::abs(Longitude - _prevLongitude) < kTravelStep) return;
    const float phiPrev = _prevLatitude * kRadiansPerDegree;
    const float phi = Latitude * kRadiansPerDegree;
    const float dPhi = phi - phiPrev;
    const float dLambda = (Longitude - _prevLongitude) * kRadiansPerDegree;
    const float sinPhi = std::sin(dPhi / 2.0f);
    const float sinLambda = std::sin(dLambda / 2.0f);
    const float a = sinPhi * sinPhi + std::cos(phiPrev) * std::cos(phi) * sinLambda * sinLambda;
    const float c = 2.0f * std::atan2(std::sqrt(a), std::sqrt(1.0f - a));
    // The haversine angle c times the radius is the arc length, of which half is counted: from
    // latitude 0 to 2 on one meridian, c is about 0.0349 and about 111195 is added.
    _travelDistance += c * kEarthRadius * 0.5f;
    _prevLatitude = Latitude;
    _prevLongitude = Longitude;
}

void GlobeControl::Save() {
    const GlobeControl* globe = Instance();
    if (!globe) return;
    // The stored place is the origin UpdatePlayerPosition adds to, so the plane position has to
    // start from 0 again afterwards. Stored 10 with z = 200 gives 12; once that is saved, the same
    // z would give 14.
    GameOptions::SetLatitude(globe->Latitude);
    GameOptions::SetLongitude(globe->Longitude);
    GameOptions::SaveGeo();
}

float GlobeControl::TravelDistance() {
    return State().travelDistance;
}

void GlobeControl::SetPolygons(std::vector<GlobePolygons> polygons) {
    Polygons = std::move(polygons);
    // Land set here before Start makes Start return at once, so LandPath is then not read.
    _land = std::make_shared<const LandIndex>(Polygons);
}

void GlobeControl::DirtyTouchGlobe() {
    State().touchGlobeInit = false;
}

void GlobeControl::SetTouchGlobeAttached() {
    State().touchGlobeInit = true;
}

bool GlobeControl::TouchGlobeAttached() {
    return State().touchGlobeInit;
}

// ---- Lifecycle ----

void GlobeControl::Awake() {
    GlobeState& state = State();
    state.instance = this;
    ResetTravel();
    InstallHook(state);
}

// The land is read at first activation, once the scene has set this globe's values.
void GlobeControl::Start() {
    if (_land) return;  // set by SetPolygons
    if (LandPath.empty()) {
        _land = std::make_shared<const LandIndex>(Polygons);
        return;
    }
    LandCache& cache = Cache();
    // Read again only for a new path. A refused path is cached too, with no polygons, so later
    // scenes get the all-sea index without another warning.
    if (!cache.index || cache.path != LandPath) {
        cache.path = LandPath;
        cache.polygons = {};
        if (Resources::IsSafePath(LandPath)) {
            cache.polygons = LandFile::Load(Resources::DataDirectory() / LandPath);
        } else {
            Log::Warning(fmt::format("[globe] land: refused path {}; everything is sea", LandPath));
        }
        cache.index = std::make_shared<const LandIndex>(cache.polygons);
    }
    Polygons = cache.polygons;
    _land = cache.index;
}

void GlobeControl::LateUpdate() {
    GlobeState& state = State();
    // Closes part of the gap each frame: at 0.02 s the factor is 0.01, so a gap of 1000 shrinks by
    // 10.
    state.travelDistance = glm::mix(state.travelDistance, _travelDistance, 0.5f * Time::DeltaTime());
}

void GlobeControl::OnDestroy() {
    GlobeState& state = State();
    // Once a newer globe's Awake has run, an older one going away must not remove the hook they
    // share.
    if (state.instance != this) return;
    RemoveHook(state);
    state.instance = nullptr;
}

}  // namespace shoal
