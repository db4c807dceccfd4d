/*
 * Checks the table of named seas, the lookup of a place in it, the open-ocean rule and the JSON
 * line that joins the two. Most tests are tables of places with the expected answer, run against
 * the built-in seas, while the parser gets its own small text. Longitudes outside -180 to 180
 * appear on purpose, because the lookup and the open-ocean rule must both treat a place and its
 * copies whole turns away alike.
 */
#include "world/SeaAreas.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/Resources.h"
#include "support/PrefsFixture.h"
#include "world/OpenOcean.h"
#include "world/WhereTool.h"

namespace shoal {
namespace {

TEST(SeaAreasTest, TheWorldsSeasAreNamedInChineseAndEnglish) {
    // The names go into a set, so a sea listed in several entries counts once towards the 40.
    const std::vector<SeaArea>& seas = SeaAreas::Builtin();
    std::set<std::string> names;
    for (const SeaArea& sea : seas) {
        EXPECT_FALSE(sea.nameEn.empty()) << sea.name;
        names.insert(sea.nameEn);
    }
    EXPECT_GE(names.size(), 40u);
    for (const char* must : {"Mediterranean Sea", "Caribbean Sea", "North Sea", "Red Sea", "Arabian Sea",
                             "Bay of Bengal", "South China Sea", "East China Sea", "Coral Sea", "Tasman Sea",
                             "North Atlantic Ocean", "South Pacific Ocean", "Indian Ocean"}) {
        EXPECT_TRUE(names.contains(must)) << must;
    }
}

// Areas overlap, so the lookup has to prefer the smallest one: 38.5, 25 lies in two seas and must
// give the Aegean. Longitudes are brought back by whole turns, as 182 - 360 = -178 and -538 + 360
// = -178. A place in no area gives a null pointer, which is why the other branch asserts before
// reading the name.
TEST(SeaAreasTest, APlaceIsInTheSmallestAreaHoldingItPastTheDateLineToo) {
    const std::vector<SeaArea>& seas = SeaAreas::Builtin();
    struct Case {
        float lat, lon;
        const char* en;  // nullptr: no area
    };
    const Case cases[] = {
        {38.5f, 25, "Aegean Sea"},          // inside the Mediterranean too
        {34, 20, "Mediterranean Sea"},      //
        {38, 4, "Balearic Sea"},            //
        {30, -40, "North Atlantic Ocean"},  //
        {58, 182, "Bering Sea"},            // 182 is -178
        {58, -538, "Bering Sea"},           // and so is -538
        {14, 88, "Bay of Bengal"},          //
        {-20, 10, "Benguela Coast"},        // where the journey starts
        {23, 13, nullptr},                  // the Sahara
    };
    for (const Case& c : cases) {
        const SeaArea* area = SeaAreas::Find(seas, c.lat, c.lon);
        if (!c.en) {
            EXPECT_EQ(area, nullptr) << c.lat << "," << c.lon;
        } else {
            ASSERT_NE(area, nullptr) << c.lat << "," << c.lon;
            EXPECT_EQ(area->nameEn, c.en);
        }
    }
}

// One bad entry costs only itself: the empty Chinese name, the zero radius and the latitude of 95
// are each dropped with a log line, and the North Sea stays. A text that is not JSON at all also
// reports a problem.
TEST(SeaAreasTest, BadEntriesAreLeftOutAndABadFileGivesNoSeas) {
    test::CapturedLog log;
    const SeaAreas::Result read = SeaAreas::Parse(R"({"seas": [
        {"zh": "北海", "en": "North Sea", "lat": 56, "lon": 3, "radius": 4},
        {"zh": "", "en": "Nameless", "lat": 0, "lon": 0, "radius": 4},
        {"zh": "海", "en": "Flat", "lat": 0, "lon": 0, "radius": 0},
        {"zh": "海", "en": "Off the globe", "lat": 95, "lon": 0, "radius": 3}]})");
    ASSERT_EQ(read.seas.size(), 1u);
    EXPECT_EQ(read.seas[0].name, "北海");
    EXPECT_EQ(log.LinesStartingWith("[sea] seas: entry"), 3u);
    EXPECT_TRUE(SeaAreas::Parse("[1, 2]").seas.empty());
    EXPECT_FALSE(SeaAreas::Parse("not json").problem.empty());
}

// Copies are a turn away: 200 is -160, 335 is -25 and 430 is 70. Some pairs straddle an edge of
// the open water: at longitude 70, latitude -1 is open and 0 is not.
TEST(OpenOceanTest, TheOpenWatersAndTheirCopiesATurnOn) {
    struct Case {
        float lat, lon;
        bool open;
    };
    const Case cases[] = {
        {0, -150, true},   {34, -179, true}, {35, -150, false}, {0, -110, false}, {-20, -25, true},
        {-20, -20, false}, {10, 200, true},  {10, 335, true},   {-30, 75, true},  {-50, 75, false},
        {-1, 430, true},   {0, 430, false},  {-20, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenOcean(c.lat, c.lon), c.open) << c.lat << "," << c.lon;
}

TEST(WhereToolTest, WithTheSeasItNamesTheAreaAndTheOpenOcean) {
    // Passing the seas adds open_ocean, sea and sea_en to the answer. The text is compared whole,
    // so key order counts, and on land both sea names must be null rather than left out.
    const std::pair<std::pair<double, double>, const char*> cases[] = {
        {{-10, -140},
         R"({"latitude":-10.0,"longitude":-140.0,"open_ocean":true,"sea":"南太平洋",)"
         R"("sea_en":"South Pacific Ocean","surface":"sea"})"},
        {{23, 13},
         R"({"latitude":23.0,"longitude":13.0,"open_ocean":false,"sea":null,"sea_en":null,)"
         R"("surface":"land"})"},
    };
    for (const auto& [place, line] : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunWhereMode(place.first, place.second, Resources::DataDirectory() / "land.json", out, err,
                               &SeaAreas::Builtin()),
                  0);
        EXPECT_EQ(out.str(), std::string(line) + "\n");
    }
}

}  // namespace
}  // namespace shoal
