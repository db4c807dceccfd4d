/*
 * Checks how the map divides the water plane into square cells, which cells it makes as the shark
 * moves, and what it hands to a new cell: a corner in degrees, a hash, hunters and fish. Most
 * tests set a level and a globe, start a map, feed it positions and then look at its cell table.
 * The planning, index and hash functions are static and are tested with plain numbers, without a
 * map object. The later tests rebuild the map through its static Init and look at what the world
 * then holds.
 */
#include "map/GameMap.h"

#include <gtest/gtest.h>

#include "flock/BoidSystem.h"
#include "game/GameHooks.h"
#include "map/MapChunkSpawn.h"
#include "map/MapFixture.h"
#include "progression/GameColors.h"

namespace shoal {
namespace {

class GameMapTest : public test::MapFixture {
protected:
    // The level and the stored place are set before the component exists, so that whatever the map
    // reads while being added or started already sees them. RunStarts runs the component's start
    // without stepping a frame.
    GameMap& MakeMap(int level, float lat = -20, float lon = 10) {
        GameOptions::SetMission(level);
        MakeGlobe(lat, lon);
        GameMap& map = GameObject::Create("Map").AddComponent<GameMap>();
        World::Current().RunStarts();
        return map;
    }
    static bool Has(const GameMap& map, int x, int z) { return map.chunks().contains({x, z}); }
};

TEST_F(GameMapTest, ACellRunsFromMinus250ToJustBelow250AroundItsCentre) {
    // The index behaves like floor((x + 250) / 500). For -251 that is floor(-0.002) = -1, where
    // truncation towards zero would give 0 and make the cell round the origin too wide.
    const std::pair<float, int> cases[] = {{249, 0}, {250, 1}, {-250, 0}, {-251, -1}, {749.9f, 1}, {750, 2}};
    for (const auto& [x, cell] : cases) EXPECT_EQ(GameMap::CellIndex(x), cell) << x;
}

TEST_F(GameMapTest, CellsAheadAreMadeBeyondAQuarterCellFromTheCentre) {
    struct Case {
        float x, z;
        std::vector<std::pair<int, int>> made;
    };
    // A quarter of a 500-unit cell is 125, so 120 makes no neighbour and 130 does. The axes are
    // tested separately, and when both are past the limit the diagonal cell is made too: (-130,
    // 130) gives four cells.
    const Case cases[] = {
        {120, 0, {{0, 0}}},
        {130, 0, {{0, 0}, {1, 0}}},
        {-130, 130, {{0, 0}, {-1, 0}, {0, 1}, {-1, 1}}},
        {0, -130, {{0, 0}, {0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // Cells made in one case would still count in the next, so the game is reset on each pass,
        // and the defaults that SetUp had loaded are loaded again after it.
        test::ResetGame();
        GameConfig::InitDefaults();
        GameMap& map = MakeMap(2);
        GameHooks::Current().map->CheckPlayerPosition({c.x, 0, c.z});  // the shark's 0.8 s check
        // The equal size together with the lookups below shows that the set is exact, with no
        // extra cell.
        EXPECT_EQ(map.chunks().size(), c.made.size());
        for (const auto& [x, z] : c.made) EXPECT_TRUE(Has(map, x, z)) << x << "," << z;
        // The shark is still inside cell (0, 0) in these cases, so the theme stays that of this
        // cell even when neighbours have been made.
        EXPECT_EQ(map.currentTheme(), map.chunks().at({0, 0})->Theme);
        EXPECT_EQ(GameColors::Theme(), map.currentTheme());
    }
}

TEST_F(GameMapTest, OnABossLevelOnlyTheSharksOwnCellIsMade) {
    GameMap& map = MakeMap(19);
    // On level 2 a position beyond 125 on both axes makes four cells; here it makes one. The next
    // position, x = -600, lies in cell floor(-350 / 500) = -1, which brings the total to two.
    map.GenerateForPosition({130, 0, 130});
    map.GenerateForPosition({-600, 0, 130});
    EXPECT_EQ(map.chunks().size(), 2u);
    EXPECT_TRUE(Has(map, 0, 0));
    EXPECT_TRUE(Has(map, -1, 0));
}

TEST_F(GameMapTest, ACellsCornerIsTheStoredPlaceAndFiveDegreesACellTruncated) {
    struct Case {
        float storedLat, storedLon;
        int x, z, lat, lon;
    };
    // x moves the longitude and z the latitude. In the fourth row -12.7 + 5 = -7.7 becomes -7 and
    // 33.2 - 5 = 28.2 becomes 28: the fraction is dropped towards zero, so a negative latitude is
    // not rounded down to -8.
    const Case cases[] = {
        {-20, 10, 0, 0, -20, 10},       {-20, 10, 1, -1, -25, 15}, {-12.7f, 33.2f, 0, 0, -12, 33},
        {-12.7f, 33.2f, -1, 1, -7, 28}, {35, 175, 2, 0, 35, 185},  // the map runs on past the date line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedLat << " " << c.storedLon << " cell " << c.x << "," << c.z);
        test::ResetGame();
        GameConfig::InitDefaults();
        GameMap& map = MakeMap(2, c.storedLat, c.storedLon);
        const MapChunk& chunk = map.CheckGenerateFor(c.x, c.z);
        EXPECT_EQ(chunk.Latitude, c.lat);
        EXPECT_EQ(chunk.Longitude, c.lon);
        EXPECT_EQ(chunk.Hash, GameMap::CellHash(c.lat, c.lon));
        EXPECT_EQ(chunk.transform().position(), float3(500.0f * c.x, 0, 500.0f * c.z));
    }
}

// The expected values follow latitude × 32768 + longitude + 10737413, modulo 2^32. In the last one
// -13107200 - 5 + 10737413 = -2369792, which reads as 4292597504. Cells draw their contents from
// this hash, so another constant or integer width would change the contents of the cells.
TEST_F(GameMapTest, TheHashWrapsIn32BitArithmetic) {
    EXPECT_EQ(GameMap::CellHash(-20, 10), 10082063u);     // 10 - 655360 + 10737413
    EXPECT_EQ(GameMap::CellHash(25, -75), 11556538u);     // a negative longitude wraps round and back
    EXPECT_EQ(GameMap::CellHash(65536, 0), 2158221061u);  // 65536 × 32768 is 2^31
    EXPECT_EQ(GameMap::CellHash(-400, -5), 4292597504u);  // below zero reads as unsigned
}

TEST_F(GameMapTest, HuntersAndFishFollowTheLevel) {
    struct Case {
        int level;
        bool origin;
        int hunters;
        float fish;  // < 0: the fish tank's size
    };
    // A fish value of -1 stands for the tank size, which is worked out below from the upgrade
    // level. On level 0 the amounts are fixed instead: none at the origin and 2000 elsewhere. The
    // origin also gets fewer hunters, 2 against 8 on level 10.
    const Case cases[] = {
        {0, true, 0, 0},   {0, false, 0, 2000}, {1, false, 0, -1},  {3, true, 0, -1},   {4, true, 1, -1},
        {9, false, 5, -1}, {10, true, 2, -1},   {10, false, 8, -1}, {57, false, 8, -1},
    };
    MakeGlobe(0, 0);
    GameOptions::SetUFishLevel(7);
    const float tank = static_cast<float>(GameOptions::UFishInTank(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.origin ? " origin" : ""));
        GameOptions::SetMission(c.level);
        const GameMap::CellPlan plan = GameMap::PlanCell(0, -30, c.origin);
        EXPECT_EQ(plan.hunters, c.hunters);
        EXPECT_EQ(plan.fishBudget, c.fish < 0 ? tank : c.fish);
    }
}

TEST_F(GameMapTest, ARebuildLeavesOneCentreAndNoMarkerOfTheLastMapListening) {
    // The grounds counted below are real objects, and those are made only where a template is
    // registered.
    FloorTemplates();
    GameMap& map = MakeMap(2);
    GameMap::Init();
    World::Current().RunStarts();  // the markers start listening for eaten fish
    ASSERT_TRUE(BoidSystem::KilledBoidTypeAt.HasHandlers());
    GameMap::Init();
    // Init alone leaves the old objects waiting for removal. They have to be gone before the
    // handlers and the roots are checked, or the last map's centre could be counted with the new
    // one.
    World::Current().RemoveDestroyed();
    // The new markers have not started yet: only destroyed ones could still be listening.
    EXPECT_FALSE(BoidSystem::KilledBoidTypeAt.HasHandlers());
    int centres = 0, grounds = 0;
    for (GameObject* root : World::Current().Roots()) {
        centres += root->name() == "CenterSpawn";
        grounds += root->name().size() == 2 && root->name()[0] == 'G';  // "G0" … "G4"
    }
    EXPECT_EQ(centres, 1);
    EXPECT_EQ(grounds, 1);
    EXPECT_EQ(map.chunks().size(), 1u);
    // Not the first level: the centre's school is at least 400.
    EXPECT_GE(map.centre()->GetComponent<MapChunkSpawn>()->count(), 400);
}

TEST_F(GameMapTest, WithoutAnyTemplateTheRebuildStillMakesCellsAndSchools) {
    GameMap& map = MakeMap(2);
    GameMap::Init();
    map.GenerateForPosition({130, 0, 0});
    ASSERT_EQ(map.chunks().size(), 2u);
    for (const auto& [index, chunk] : map.chunks()) {
        // A cell records what it wanted to place even when nothing could be made, with `made` left
        // false. Its schools do not depend on those objects.
        ASSERT_FALSE(chunk->placed().empty());
        for (const MapChunk::Placed& placed : chunk->placed()) EXPECT_FALSE(placed.made) << placed.path;
        EXPECT_FALSE(chunk->spawns().empty());
    }
}

TEST_F(GameMapTest, TheNamedSeasAreLaidOutAroundTheOrigin) {
    GameMap& map = MakeMap(2, -20, 170);
    GameMap::Init();
    int seas = 0;
    for (GameObject* object : map.objects()) {
        if (!object->name().starts_with("Sea ")) continue;
        ++seas;
        // One degree is 100 units. The latitude gives 58 + 20 = 78 degrees, so z = 7800. The
        // longitude gives -178 - 170 = -348, which a full turn brings to 12, so x = 1200.
        if (object->name() == "Sea Bering Sea") {
            // (58, -178) seen from longitude 170: 12 degrees east, not 348 west.
            EXPECT_EQ(object->transform().position(), float3(1200, 0, 7800));
        }
    }
    EXPECT_GE(seas, 40);
}

}  // namespace
}  // namespace shoal
