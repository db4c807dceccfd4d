/*
 * Checks what a cell fills itself with, given its corner, level, fish budget and number of
 * hunters. The contents come from random draws seeded with the hash of the corner, so a place
 * looks the same on each visit, and the number and order of draws are part of the result. Land
 * cells and special places skip that filling. The tests read the cell's list of placed things,
 * which is filled even without templates, so few of them register any.
 */
#include "map/MapChunk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map/MapChunkSpawn.h"
#include "map/MapFixture.h"
#include "world/LandFile.h"

namespace shoal {
namespace {

using Kind = MapChunk::Kind;

class MapChunkTest : public test::MapFixture {
protected:
    // The base SetUp resets the game, so the globe and the level have to come after it. The globe
    // has no land here, and a test that needs another level sets its own before making the cell.
    void SetUp() override {
        MapFixture::SetUp();
        MakeGlobe(0, 0);
        GameOptions::SetMission(2);
    }

    // The pointers lead into the cell's own list, so they hold only as long as the cell lives and
    // its list does not change.
    static std::vector<const MapChunk::Placed*> OfKind(const MapChunk& chunk, Kind kind) {
        std::vector<const MapChunk::Placed*> out;
        for (const MapChunk::Placed& p : chunk.placed()) {
            if (p.kind == kind) out.push_back(&p);
        }
        return out;
    }
    static bool Has(const MapChunk& chunk, const std::string& path) {
        return std::any_of(chunk.placed().begin(), chunk.placed().end(),
                           [&](const MapChunk::Placed& p) { return p.path == path; });
    }
};

TEST_F(MapChunkTest, TheFirstDrawsAreTheThemeTheFloorCountAndTheFirstFloorObject) {
    const int lat = -20, lon = 10;  // not open ocean, outside the warm-water set
    const MapChunk& chunk = MakeChunk(lat, lon, 1000);
    // The test repeats the cell's draws from the same seed, starting with one that is thrown away.
    // A draw added, removed or moved in the cell's code shifts the later ones and so changes the
    // places players already know.
    XorShift32 random(GameMap::CellHash(lat, lon));
    random.NextUInt();
    // This has to be the same spread that MakeChunk passes to Generate, or the positions would not
    // match.
    const float g = GameMap::kChunkSize / 3.0f;
    EXPECT_EQ(chunk.Theme, random.NextInt(1, 7));
    const int floor = 10 + random.NextInt(20);
    ASSERT_EQ(OfKind(chunk, Kind::Floor).size(), static_cast<size_t>(floor) + 2);  // and P0, P1 or P2
    // x and z are drawn in separate statements because C++ does not fix the order in which
    // arguments of one call are evaluated; z could otherwise be drawn first.
    const float x = random.NextFloat(-g, g);
    const float z = random.NextFloat(-g, g);
    const MapChunk::Placed& first = chunk.placed().front();
    EXPECT_EQ(first.position, float3(x, -120, z));
    // Counting from 3 leaves out E0 to E2, the warm-water set, which this corner does not offer.
    EXPECT_EQ(first.path, "Prefab/Env/E" + std::to_string(3 + random.NextInt(19)));
}

TEST_F(MapChunkTest, TheSamePlaceIsTheSameCellEveryTime) {
    FloorTemplates();
    for (const auto& [lat, lon] : {std::pair{-20, 10}, {30, 20}, {0, -150}, {-40, 75}}) {
        const MapChunk& a = MakeChunk(lat, lon, 3000);
        const MapChunk& b = MakeChunk(lat, lon, 3000);
        // The sizes are asserted first because the loop indexes both lists with one counter.
        ASSERT_EQ(a.placed().size(), b.placed().size()) << lat << "," << lon;
        for (size_t i = 0; i < a.placed().size(); ++i) {
            EXPECT_EQ(a.placed()[i].path, b.placed()[i].path);
            EXPECT_EQ(a.placed()[i].position, b.placed()[i].position);
            EXPECT_EQ(a.placed()[i].school, b.placed()[i].school);
        }
        EXPECT_EQ(a.Theme, b.Theme);
        ASSERT_EQ(a.spawns().size(), b.spawns().size());
        for (size_t i = 0; i < a.spawns().size(); ++i) EXPECT_EQ(a.spawns()[i]->count(), b.spawns()[i]->count());
    }
}

TEST_F(MapChunkTest, TheWarmWaterSetJoinsTheCandidatesOnlyInItsWaters) {
    bool warm = false;
    // The set only joins the candidates, so a single cell may miss it by chance. One hit among
    // nine cells, at longitudes 1 to 41, is enough, while in the second loop each of nine cells
    // has to be without it.
    for (int lon = 1; lon <= 41 && !warm; lon += 5) {
        for (const MapChunk::Placed* p : OfKind(MakeChunk(31, lon, 0), Kind::Floor)) {
            warm = warm || p->path == "Prefab/Env/E0" || p->path == "Prefab/Env/E1" || p->path == "Prefab/Env/E2";
        }
    }
    EXPECT_TRUE(warm);
    for (int lon = -60; lon <= -20; lon += 5) {
        const MapChunk& chunk = MakeChunk(31, lon, 0);
        EXPECT_FALSE(Has(chunk, "Prefab/Env/E0") || Has(chunk, "Prefab/Env/E1") || Has(chunk, "Prefab/Env/E2"));
    }
}

TEST_F(MapChunkTest, ALandCellIsEmptyAndThemeZero) {
    // The land flag is passed in directly and not taken from the globe. The budget of 3000 and the
    // five hunters are there to show that land overrides both.
    const MapChunk& chunk = MakeChunk(20, 10, 3000, 5, true);
    EXPECT_EQ(chunk.Theme, 0);
    EXPECT_TRUE(chunk.placed().empty());
    EXPECT_TRUE(chunk.spawns().empty());
    EXPECT_EQ(chunk.transform().childCount(), 0);
}

TEST_F(MapChunkTest, ASpecialPlaceIsAllItsCellHolds) {
    // The third corner is 285 = -75 + 360, so longitudes are brought to one turn before they are
    // compared. This matters because the map's own longitudes run on past 180.
    for (const auto& [lat, lon, name, path] :
         {std::tuple{25, -75, "bermuda", "Prefab/Env/Bermuda"},
          {30, -10, "atlantis", "Prefab/Env/Atlantis"},
          {25, 285, "bermuda", "Prefab/Env/Bermuda"}}) {  // the same place a turn round the globe on
        const MapChunk& chunk = MakeChunk(lat, lon, 3000, 5);
        EXPECT_EQ(chunk.specialPlace(), name);
        ASSERT_EQ(chunk.placed().size(), 1u);
        EXPECT_EQ(chunk.placed()[0].path, path);
        EXPECT_TRUE(chunk.spawns().empty());
    }
    // Five degrees, one cell, east of the sunken city there is no special place.
    EXPECT_EQ(MakeChunk(30, -5, 3000).specialPlace(), "");
}

TEST_F(MapChunkTest, TheSunkenCityLiesInTheFirstSeaCellWestOfTheOldInlandCorner) {
    GlobeControl* globe = GlobeControl::Instance();
    // The real coastline replaces the fixture's empty globe. The corners of the special places
    // have to lie in the sea by this data, since a land cell stays empty.
    globe->SetPolygons(LandFile::Load(Resources::DataDirectory() / "land.json"));
    EXPECT_TRUE(GameMap::PlanCell(30, -5, false).isLand);
    EXPECT_FALSE(GameMap::PlanCell(30, -10, false).isLand);
    EXPECT_FALSE(GameMap::PlanCell(25, -75, false).isLand);
    EXPECT_FALSE(GameMap::PlanCell(-20, 10, false).isLand);  // the first start
}

TEST_F(MapChunkTest, WithoutBudgetGroundsGetNoMarkersAndOnTheFirstLevelSchoolsStayBelowAThousand) {
    GameOptions::SetMission(0);
    const MapChunk& origin = MakeChunk(-20, 10, 0);
    EXPECT_FALSE(OfKind(origin, Kind::Ground).empty());
    // Grounds are still placed with no budget; only the schools over them are missing.
    EXPECT_TRUE(origin.spawns().empty());
    for (int lon = -15; lon <= 30; lon += 5) {  // east of the open Atlantic: always six grounds or more
        const MapChunk& chunk = MakeChunk(-20, lon, 2000);
        const auto grounds = OfKind(chunk, Kind::Ground);
        // The assertion guards the access to the first ground below.
        ASSERT_FALSE(grounds.empty());
        EXPECT_GE(grounds[0]->school, 0);
        EXPECT_LT(grounds[0]->school, 1000);
    }
}

TEST_F(MapChunkTest, OpenOceanThinsTheGroundsExceptOnABossLevel) {
    // Both minima start above the expected counts. One thinned cell among the 13 latitudes brings
    // the first below six, while the second stays at six or more only if no boss cell is thinned.
    size_t fewest = 100, fewestBoss = 100;
    for (int lat = -30; lat <= 30; lat += 5) {
        GameOptions::SetMission(12);
        fewest = std::min(fewest, OfKind(MakeChunk(lat, -150, 0), Kind::Ground).size());
        GameOptions::SetMission(19);
        const MapChunk& boss = MakeChunk(lat, -150, 0, 8);
        fewestBoss = std::min(fewestBoss, OfKind(boss, Kind::Ground).size());
        EXPECT_TRUE(OfKind(boss, Kind::Creature).empty());
        EXPECT_TRUE(MakeChunk(lat, -150, 0, 8).openOcean());
    }
    EXPECT_LT(fewest, 6u);
    EXPECT_GE(fewestBoss, 6u);
}

TEST_F(MapChunkTest, FiveCreaturesUseEverySlotAndLeaveNoRoomForTheLastTwo) {
    GameOptions::SetMission(60);
    // The comparison below is of whole lists, so the order of placing counts as well as the kinds.
    const std::vector<std::string> five = {"Prefab/Stingray", "Prefab/Turtle0", "Prefab/Squid0", "Prefab/Orca",
                                           "Prefab/Whale"};
    int found = 0;
    // Such cells are rare, so whole degrees are searched until three turn up. The corner seeds the
    // draws, so each run finds the same ones.
    for (int lat = -60; lat <= 60 && found < 3; ++lat) {
        for (int lon = -179; lon < 180 && found < 3; ++lon) {
            const MapChunk& chunk = MakeChunk(lat, lon, 0);
            const auto creatures = OfKind(chunk, Kind::Creature);
            if (creatures.size() < 5) {
                // Cells that do not qualify are given up at once, as the search may make very
                // many. The pointers in `creatures` are not used after this.
                GameObject::Destroy(chunk.gameObject());
                continue;
            }
            std::vector<std::string> paths;
            for (const MapChunk::Placed* p : creatures) paths.push_back(p->path);
            if (paths != five) continue;  // a butterfly or a jellyfish with fewer of the others
            ++found;
        }
    }
    EXPECT_EQ(found, 3);
}

TEST_F(MapChunkTest, AFarCellSwitchesOffAndBackOnWithItsSchoolsRefilled) {
    MapChunk& chunk = MakeChunk(-20, 10, 3000);
    ASSERT_FALSE(chunk.spawns().empty());
    chunk.Deactivate();
    EXPECT_FALSE(chunk.gameObject().activeSelf());
    chunk.ReactivateIfNeed();
    EXPECT_TRUE(chunk.gameObject().activeSelf());
    // A marker with group 0 was refused its school for being too small, so it has nothing to
    // refill and must not report a refill.
    for (const MapChunkSpawn* spawn : chunk.spawns()) EXPECT_EQ(spawn->respawned(), spawn->Group() != 0);
}

}  // namespace
}  // namespace shoal
