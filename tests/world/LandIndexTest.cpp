#include "world/LandIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/Resources.h"
#include "world/GlobeGeometry.h"
#include "world/LandFile.h"

namespace shoal {
namespace {

// The real coastlines, read once for the whole suite.
class LandIndexTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        polygons = new std::vector<GlobePolygons>(LandFile::Load(Resources::DataDirectory() / "land.json"));
        index = new LandIndex(*polygons);
    }
    static void TearDownTestSuite() {
        delete index;
        delete polygons;
    }

    static bool Land(float lat, float lon) { return index->InsideLand({lat, lon}); }

    // Every 5-degree corner of the map, then `count` points spread over the whole globe.
    static std::vector<float2> Questions(int count) {
        std::vector<float2> points;
        for (int lat = -90; lat <= 90; lat += 5) {
            for (int lon = -180; lon < 180; lon += 5) points.emplace_back(lat, lon);
        }
        std::mt19937 random(20240315);
        std::uniform_real_distribution<float> lat(-90.0f, 90.0f);
        std::uniform_real_distribution<float> lon(-180.0f, 180.0f);
        for (int i = 0; i < count; ++i) points.emplace_back(lat(random), GlobeGeometry::WrapLongitude(lon(random)));
        return points;
    }

    static std::vector<GlobePolygons>* polygons;
    static LandIndex* index;
};

std::vector<GlobePolygons>* LandIndexTest::polygons = nullptr;
LandIndex* LandIndexTest::index = nullptr;

// The land test and the first land polygon as the plain rules give them, polygon by polygon and
// edge by edge, for many points at once: each edge is tried on the points its longitudes (for the
// crossing test) or its box widened by the margin (for the coast band) can reach, which are the
// only points on which it can change an answer. Sorting the points by longitude is the only trick.
struct Walked {
    std::vector<int32_t> firstPolygon;  // -1: sea
};

Walked WalkEveryPolygon(const std::vector<GlobePolygons>& polygons, const std::vector<float2>& points) {
    std::vector<uint32_t> order(points.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return points[a].y < points[b].y; });
    std::vector<float> lons(order.size());
    for (size_t i = 0; i < order.size(); ++i) lons[i] = points[order[i]].y;
    const auto range = [&](float lo, float hi) {
        return std::pair{std::lower_bound(lons.begin(), lons.end(), lo) - lons.begin(),
                         std::upper_bound(lons.begin(), lons.end(), hi) - lons.begin()};
    };

    Walked walked{std::vector<int32_t>(points.size(), -1)};
    std::vector<uint8_t> parity(points.size(), 0);
    std::vector<uint8_t> band(points.size(), 0);
    std::vector<uint32_t> touched;
    const float reach = LandIndex::kMargin * 2.0f;
    for (size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<float2>& v = polygons[k].Points;
        for (size_t i = 0; i < v.size(); ++i) {
            const float2 start = v[i];
            const float2 end = v[i == 0 ? v.size() - 1 : i - 1];
            const auto [from, to] = range(std::min(start.y, end.y) - reach, std::max(start.y, end.y) + reach);
            for (auto n = from; n < to; ++n) {
                const uint32_t p = order[n];
                const float2 q = points[p];
                const bool nearInLatitude =
                    q.x >= std::min(start.x, end.x) - reach && q.x <= std::max(start.x, end.x) + reach;
                if (nearInLatitude && GlobeGeometry::DistancePointLine2D(q, start, end) < LandIndex::kMargin) {
                    band[p] = 1;
                }
                if (GlobeGeometry::EdgeToggles(start.x, start.y, end.x, end.y, q.x, q.y)) parity[p] ^= 1;
                touched.push_back(p);
            }
        }
        for (uint32_t p : touched) {
            if ((parity[p] || band[p]) && walked.firstPolygon[p] < 0) walked.firstPolygon[p] = static_cast<int32_t>(k);
            parity[p] = band[p] = 0;
        }
        touched.clear();
    }
    return walked;
}

TEST_F(LandIndexTest, TheFileHoldsEveryOuterRingOfTheCoastlines) {
    ASSERT_EQ(polygons->size(), 1419u);
    size_t points = 0;
    for (const GlobePolygons& p : *polygons) points += p.Points.size();
    EXPECT_EQ(points, 58562u);
}

TEST_F(LandIndexTest, KnownPlacesAreLandOrSea) {
    struct Place {
        const char* name;
        float lat, lon;
        bool land;
    };
    const Place places[] = {
        {"Sahara", 23.0f, 13.0f, true},
        {"Amazonia", -5.0f, -62.0f, true},
        {"Siberia", 62.0f, 100.0f, true},
        {"Antarctica", -80.0f, 30.0f, true},
        {"Chukotka, west of the date line", 65.0f, -175.0f, true},
        {"Caspian Sea (an inland sea: land)", 42.0f, 50.5f, true},
        {"mid-Atlantic", 30.0f, -40.0f, false},
        {"mid-Pacific", 0.0f, -150.0f, false},
        {"Indian Ocean", -20.0f, 80.0f, false},
        {"Mediterranean", 35.0f, 18.0f, false},
        {"Bering Strait's sea, east of the date line", 60.0f, 179.0f, false},
    };
    for (const Place& p : places) EXPECT_EQ(Land(p.lat, p.lon), p.land) << p.name;
}

TEST_F(LandIndexTest, APointJustOffACoastIsLandWithinTheMarginOnly) {
    // Off Portugal's coast: walk out to sea from the coast point nearest a point in the Atlantic.
    const float2 atlantic{39.0f, -10.5f};
    ASSERT_FALSE(Land(atlantic.x, atlantic.y));
    const std::optional<uint32_t> iberia = index->FirstLandPolygon({39.5f, -8.0f});
    ASSERT_TRUE(iberia);
    const std::vector<float2>& coast = (*polygons)[*iberia].Points;
    const float2 shore = GlobeGeometry::IntersectWithPolygon(coast, atlantic);
    const float2 out = glm::normalize(atlantic - shore);
    const float2 near = shore + out * 0.005f;
    EXPECT_FALSE(GlobeGeometry::IsPointInPolygon(near, coast));  // out at sea ...
    EXPECT_TRUE(Land(near.x, near.y));                           // ... yet within the coast band
    const float2 far = shore + out * 0.02f;
    EXPECT_FALSE(Land(far.x, far.y));
}

TEST_F(LandIndexTest, TheIndexAnswersAsWalkingEveryPolygon) {
    const std::vector<float2> points = Questions(100'000);
    const Walked walked = WalkEveryPolygon(*polygons, points);
    int land = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::optional<uint32_t> first = index->FirstLandPolygon(points[i]);
        const int32_t got = first ? static_cast<int32_t>(*first) : -1;
        ASSERT_EQ(got, walked.firstPolygon[i]) << points[i].x << ", " << points[i].y;
        ASSERT_EQ(index->InsideLand(points[i]), got >= 0) << points[i].x << ", " << points[i].y;
        land += got >= 0 ? 1 : 0;
    }
    // About three tenths of a map in degrees is land; a broken reading would be far off.
    EXPECT_GT(land, 20'000);
    EXPECT_LT(land, 40'000);
}

TEST_F(LandIndexTest, TheWalkAgreesWithThePlainPolygonTest) {
    // The many-points walk above against IsInsidePolygon itself, on fewer points.
    const std::vector<float2> points = Questions(60);
    const Walked walked = WalkEveryPolygon(*polygons, points);
    for (size_t i = 2664; i < points.size(); ++i) {
        int32_t first = -1;
        for (size_t k = 0; k < polygons->size() && first < 0; ++k) {
            const std::vector<float2>& v = (*polygons)[k].Points;
            if (!v.empty() && GlobeGeometry::IsInsidePolygon(v, points[i], LandIndex::kMargin))
                first = static_cast<int32_t>(k);
        }
        ASSERT_EQ(walked.firstPolygon[i], first) << points[i].x << ", " << points[i].y;
    }
}

TEST_F(LandIndexTest, TheNearestCoastIsTheOneTheWalkFinds) {
    // Land points near and far from the sea: the index's search against walking every edge.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lat(-89.0f, 84.0f);
    std::uniform_real_distribution<float> lon(-180.0f, 180.0f);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f);
    int checked = 0;
    for (int tries = 0; checked < 400 && tries < 100'000; ++tries) {
        float2 p{lat(random), lon(random)};
        const std::optional<uint32_t> first = index->FirstLandPolygon(p);
        if (!first) continue;
        // Half the questions just inside a coast, as a shark's intrusion is.
        if (checked % 2 == 0) {
            const float2 shore = GlobeGeometry::IntersectWithPolygon((*polygons)[*first].Points, p);
            p = shore + float2{step(random), step(random)} * 0.1f;
            if (index->FirstLandPolygon(p) != first) continue;
        }
        const float2 expected = GlobeGeometry::IntersectWithPolygon((*polygons)[*first].Points, p);
        const float2 got = index->NearestCoast(*first, p);
        ASSERT_EQ(got, expected) << p.x << ", " << p.y;
        ++checked;
    }
    EXPECT_EQ(checked, 400);
}

TEST(LandIndexEmptyTest, NoPolygonsMeansSeaEverywhere) {
    const LandIndex empty(std::vector<GlobePolygons>{GlobePolygons{}});
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(empty.InsideLand({0.0f, 0.0f}));
    EXPECT_FALSE(empty.FirstLandPolygon({0.0f, 0.0f}));
}

TEST_F(LandIndexTest, PlacesOffTheMapAreAnsweredAsThePlainRuleAnswersThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float2 odd[] = {{-90.005f, 30.0f}, {95.0f, 0.0f}, {-120.0f, 10.0f},
                          {1e30f, -1e30f},   {nan, 0.0f},   {0.0f, nan}};
    for (const float2& p : odd) {
        bool plain = false;
        for (const GlobePolygons& polygon : *polygons)
            plain = plain || GlobeGeometry::IsInsidePolygon(polygon.Points, p, LandIndex::kMargin);
        EXPECT_EQ(index->InsideLand(p), plain) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace shoal
