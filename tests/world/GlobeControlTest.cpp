#include "world/GlobeControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "game/GameHooks.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "world/GlobeGeometry.h"

namespace shoal {
namespace {

// A box of land, corners (lat0, lon0) and (lat1, lon1), listed counter-clockwise.
GlobePolygons Box(float lat0, float lon0, float lat1, float lon1) {
    return {{{lat0, lon0}, {lat0, lon1}, {lat1, lon1}, {lat1, lon0}}};
}

// One degree of latitude on the globe, in the travel counter's unit (half the Earth's metres).
constexpr double kDegreeOfTravel = 0.017453292 * 6371000.0 * 0.5;

class GlobeControlTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
    }
    void TearDown() override {
        test::ResetGame();
        PrefsFixture::TearDown();
    }

    // A globe with the given land and the stored place (lat, lon).
    GlobeControl& MakeGlobe(std::vector<GlobePolygons> land, float lat, float lon) {
        GameOptions::SetLatitude(lat);
        GameOptions::SetLongitude(lon);
        GlobeControl& globe = GameObject::Create("Globe").AddComponent<GlobeControl>();
        globe.SetPolygons(std::move(land));
        World::Current().RunStarts();
        return globe;
    }

    // The shark at plane (x, z), y 3.
    static MapDrift Check(float x, float z) {
        MapDrift drift;
        drift._mapCorrect = true;  // every check starts by clearing it
        GlobeControl::UpdatePlayerPosition({x, 3.0f, z}, drift);
        return drift;
    }
};

TEST_F(GlobeControlTest, ThePlaneMapsToTheGlobeFromTheStoredPlace) {
    GlobeControl& globe = MakeGlobe({}, 10.0f, 20.0f);
    Check(250.0f, -100.0f);
    EXPECT_FLOAT_EQ(globe.Latitude, 9.0f);
    EXPECT_FLOAT_EQ(globe.Longitude, 22.5f);
}

TEST_F(GlobeControlTest, CrossingAPoleFoldsTheLatitudeAndTurnsTheLongitudeHalfRound) {
    struct Case {
        float storedLat, storedLon, z, lat, lon;
    };
    const Case cases[] = {
        {85.0f, 30.0f, 1000.0f, 5.0f, 210.0f},     // 95 → 5, 30 → 210
        {85.0f, 370.0f, 1000.0f, 5.0f, 190.0f},    // beyond 360 the turn goes back
        {-85.0f, 30.0f, -1000.0f, -5.0f, 210.0f},  // the south pole likewise
        {85.0f, 30.0f, 400.0f, 89.0f, 30.0f},      // short of the pole nothing turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedLat << " " << c.storedLon << " z " << c.z);
        GlobeControl& globe = MakeGlobe({}, c.storedLat, c.storedLon);
        Check(0.0f, c.z);
        EXPECT_FLOAT_EQ(globe.Latitude, c.lat);
        EXPECT_FLOAT_EQ(globe.Longitude, c.lon);
        GameObject::Destroy(globe.gameObject());
        World::Current().RemoveDestroyed();
    }
}

TEST_F(GlobeControlTest, TravelCountsOnlyWholeStepsOfTwoDegrees) {
    GlobeControl& globe = MakeGlobe({}, -20.0f, 10.0f);
    Check(0.0f, 190.0f);  // 1.9 degrees north
    EXPECT_EQ(globe.LevelTravelDistance(), 0.0f);
    Check(0.0f, 210.0f);  // 2.1: the whole step counts at once
    EXPECT_NEAR(globe.LevelTravelDistance(), 2.1 * kDegreeOfTravel, 1.0);
    Check(150.0f, 210.0f);  // 1.5 east of the counted place: nothing more
    EXPECT_NEAR(globe.LevelTravelDistance(), 2.1 * kDegreeOfTravel, 1.0);
    Check(250.0f, 210.0f);  // 2.5 east: along a parallel, shorter than on the equator
    const double east = 2.0 * std::asin(std::cos(-17.9 * 0.017453292) * std::sin(2.5 * 0.017453292 / 2.0));
    EXPECT_NEAR(globe.LevelTravelDistance(), 2.1 * kDegreeOfTravel + east * 6371000.0 * 0.5, 2.0);

    GlobeControl::Reset();  // a new level
    EXPECT_EQ(globe.LevelTravelDistance(), 0.0f);
    Check(0.0f, 100.0f);  // counted from the stored place again
    EXPECT_EQ(globe.LevelTravelDistance(), 0.0f);
}

TEST_F(GlobeControlTest, TheDriverResetsTravelAndReadsTheLevelDistanceThroughItsHooks) {
    GlobeControl& globe = MakeGlobe({}, 0.0f, 0.0f);
    Check(0.0f, 2000.0f);                        // 20 degrees: about 1,112 km
    EXPECT_EQ(GameOptions::LevelDistance(), 0);  // the shown distance has not moved yet
    HeadlessBackend backend;
    test::StepFrames(backend, 120);
    EXPECT_GT(GlobeControl::TravelDistance(), 0.0f);
    EXPECT_LT(GlobeControl::TravelDistance(), globe.LevelTravelDistance());
    EXPECT_EQ(GameOptions::LevelDistance(), static_cast<int>(std::floor(GlobeControl::TravelDistance() / 1000.0f)));
    EXPECT_GT(GameOptions::LevelDistance(), 0);

    GameHooks::Current().globe->ResetTravelDistance();
    EXPECT_EQ(globe.LevelTravelDistance(), 0.0f);
    EXPECT_EQ(GameOptions::LevelDistance(), 0);

    GlobeControl::SetTouchGlobeAttached();
    GameHooks::Current().globe->MarkTouchSurfaceDirty();
    EXPECT_FALSE(GlobeControl::TouchGlobeAttached());

    // Without a globe the driver's calls do nothing and the distance reads 0.
    GameObject::Destroy(globe.gameObject());
    World::Current().RemoveDestroyed();
    EXPECT_EQ(GlobeControl::Instance(), nullptr);
    GameHooks::Current().globe->ResetTravelDistance();
    EXPECT_EQ(GameOptions::LevelDistance(), 0);
}

TEST_F(GlobeControlTest, SaveStoresTheNearestCellCorner) {
    GlobeControl& globe = MakeGlobe({}, -20.0f, 10.0f);
    Check(730.0f, -240.0f);  // latitude -22.4, longitude 17.3
    GlobeControl::Save();
    EXPECT_FLOAT_EQ(GameOptions::Latitude(), -20.0f);
    EXPECT_FLOAT_EQ(GameOptions::Longitude(), 15.0f);
    EXPECT_FLOAT_EQ(globe.Latitude, -22.4f);
}

TEST_F(GlobeControlTest, ASharkOnLandDriftsBeyondTheNearestCoastByHalfItsIntrusion) {
    // Two overlapping boxes: the first in list order decides.
    MakeGlobe({GlobePolygons{}, Box(0, 0, 10, 10), Box(0, 1.5f, 10, 20)}, 0.0f, 0.0f);
    const MapDrift drift = Check(200.0f, 500.0f);  // (5, 2): 2 degrees in from the west coast
    ASSERT_TRUE(drift._mapCorrect);
    // Coast (5, 0); target (5, -1), as a plane point at the shark's height.
    EXPECT_FLOAT_EQ(drift._mapCorrection.x, -100.0f);
    EXPECT_FLOAT_EQ(drift._mapCorrection.y, 3.0f);
    EXPECT_FLOAT_EQ(drift._mapCorrection.z, 500.0f);

    EXPECT_FALSE(Check(-50.0f, 500.0f)._mapCorrect);       // at sea: the flag is cleared
    EXPECT_TRUE(Check(-0.5f, 500.0f)._mapCorrect);         // 0.005 degrees off the coast counts as land
    EXPECT_FALSE(Check(-2.0f, 500.0f)._mapCorrect);        // 0.02 off does not
    EXPECT_TRUE(GlobeControl::InsideLand(5.0f, -0.005f));  // the land test agrees
    EXPECT_FALSE(GlobeControl::InsideLand(5.0f, -0.02f));
}

TEST_F(GlobeControlTest, WithoutLandTheSharkNeverDrifts) {
    MakeGlobe({}, 0.0f, 0.0f);
    EXPECT_FALSE(Check(0.0f, 0.0f)._mapCorrect);
    EXPECT_FALSE(GlobeControl::InsideLand(0.0f, 0.0f));
}

TEST_F(GlobeControlTest, PastTheDateLineTheLandIsAskedWithTheLongitudeWrapped) {
    // Land from 179 west to 170 west; the level starts at the date line.
    GlobeControl& globe = MakeGlobe({Box(0, -179, 10, -170)}, 0.0f, 180.0f);
    EXPECT_TRUE(GlobeControl::InsideLand(5.0f, 185.0f));
    EXPECT_TRUE(GlobeControl::InsideLand(5.0f, -175.0f));
    EXPECT_TRUE(GlobeControl::InsideLand(5.0f, 185.0f - 720.0f));
    EXPECT_FALSE(GlobeControl::InsideLand(5.0f, 175.0f));

    const MapDrift drift = Check(500.0f, 500.0f);  // longitude 185, i.e. 175 west
    EXPECT_FLOAT_EQ(globe.Longitude, 185.0f);      // kept as it is
    ASSERT_TRUE(drift._mapCorrect);
    // Coast at 179 west (181 east), target 2 further: 179 east, one degree west of the origin.
    EXPECT_NEAR(drift._mapCorrection.x, -100.0f, 1e-3f);
    EXPECT_NEAR(drift._mapCorrection.z, 500.0f, 1e-3f);
}

TEST_F(GlobeControlTest, OnTheRealCoastsTheDriftIsTheOneWalkingEveryPolygonGives) {
    // The level starts at the date line: half the shark's longitudes are past 180.
    GameOptions::SetLatitude(60.0f);
    GameOptions::SetLongitude(180.0f);
    GlobeControl& globe = GameObject::Create("Globe").AddComponent<GlobeControl>();
    World::Current().RunStarts();  // reads data/land.json
    ASSERT_EQ(globe.Polygons.size(), 1419u);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> plane(-1500.0f, 1500.0f);  // 15 degrees each way
    int drifted = 0;
    for (int i = 0; i < 40; ++i) {
        const float3 shark{plane(random), 3.0f, plane(random)};
        MapDrift drift;
        GlobeControl::UpdatePlayerPosition(shark, drift);

        // The plain rule: the first polygon that holds the wrapped place, its nearest coast.
        const float2 p{globe.Latitude, GlobeGeometry::WrapLongitude(globe.Longitude)};
        const GlobePolygons* first = nullptr;
        for (const GlobePolygons& polygon : globe.Polygons) {
            if (!polygon.Points.empty() && GlobeGeometry::IsInsidePolygon(polygon.Points, p, 0.01f)) {
                first = &polygon;
                break;
            }
        }
        ASSERT_EQ(drift._mapCorrect, first != nullptr) << p.x << ", " << p.y;
        if (!first) continue;
        const float2 coast = GlobeGeometry::IntersectWithPolygon(first->Points, p);
        float2 target = coast - (p - coast) / 2.0f;
        target.y += globe.Longitude - p.y;
        EXPECT_EQ(drift._mapCorrection, float3((target.y - 180.0f) * 100.0f, 3.0f, (target.x - 60.0f) * 100.0f));
        ++drifted;
    }
    EXPECT_GT(drifted, 5);  // Chukotka and Alaska lie around this start
}

TEST_F(GlobeControlTest, TheSmallGlobeMapsPlacesOntoItsSphereAndBack) {
    GlobeControl& globe = MakeGlobe({}, 0.0f, 0.0f);
    globe.Radius = 2.0f;
    const float3 northPole = globe.LatLonToVector(90.0f, 0.0f);
    EXPECT_NEAR(northPole.y, 2.0f, 1e-5f);
    const float3 p = globe.LatLonToVector(float2{30.0f, 40.0f});
    EXPECT_NEAR(glm::length(p), 2.0f, 1e-5f);
    const float2 back = globe.VectorToLatLon(p, float3{0.0f});
    EXPECT_NEAR(back.x, 30.0f, 1e-3f);
    EXPECT_NEAR(back.y, 40.0f, 1e-3f);
}

TEST(GlobeGeometryTest, EdgesAreWalkedFromPointZeroToTheLastAndTiesKeepTheFirst) {
    const std::vector<float2> box = Box(0, 0, 10, 10).Points;
    // The centre is 5 from all four edges; the first walked edge (point 0 with the last) wins.
    EXPECT_EQ(GlobeGeometry::IntersectWithPolygon(box, {5, 5}), float2(5, 0));
    EXPECT_FLOAT_EQ(GlobeGeometry::ClosestDistanceToPolygon(box, {5, 12}), 2.0f);
    EXPECT_TRUE(std::isinf(GlobeGeometry::ClosestDistanceToPolygon({}, {5, 5})));
    EXPECT_EQ(GlobeGeometry::IntersectWithPolygon({}, {5, 5}), float2(5, 5));
    EXPECT_EQ(GlobeGeometry::ProjectPointLine2D({3, 3}, {1, 1}, {1, 1}), float2(1, 1));  // a point of an edge
    EXPECT_TRUE(GlobeGeometry::IsPointInPolygon({5, 5}, box));
    EXPECT_FALSE(GlobeGeometry::IsPointInPolygon({5, 11}, box));
    EXPECT_FLOAT_EQ(GlobeGeometry::WrapLongitude(180.0f), -180.0f);
    EXPECT_FLOAT_EQ(GlobeGeometry::WrapLongitude(-540.0f), -180.0f);
    EXPECT_FLOAT_EQ(GlobeGeometry::WrapLongitude(365.0f), 5.0f);
    EXPECT_FLOAT_EQ(GlobeGeometry::WrapLongitude(-185.0f), 175.0f);
    EXPECT_FLOAT_EQ(GlobeGeometry::WrapLongitude(36000.0f * 100 + 10), 10.0f);
}

}  // namespace
}  // namespace shoal
