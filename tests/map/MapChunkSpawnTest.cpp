/*
 * Checks a school's marker from its request for fish to its clearing. Marker() creates one and
 * starts it, Eat() raises the shared kill event as if fish of that group had been eaten, and
 * Seconds() steps frames for whatever happens later: the school's arrival, the removal, the
 * payment and the label. The marker counts events and not living fish, so a school can be cleared
 * before its fish have come. Level, coins and gold flags are static game state, so a test that
 * depends on them sets them before it makes its marker.
 */
#include "map/MapChunkSpawn.h"

#include <gtest/gtest.h>

#include "actors/PlayerTargetBehaviour.h"
#include "actors/UIBonus.h"
#include "flock/BoidSystem.h"
#include "flock/GameFishes.h"
#include "game/GameCore.h"
#include "map/MapFixture.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/SphereCollider.h"
#include "support/FakeRemoteValues.h"

namespace shoal {
namespace {

class MapChunkSpawnTest : public test::MapFixture {
protected:
    // The base SetUp clears the templates, so the label's template has to be registered after it.
    // Level 3 is no boss level; on one the markers would not listen for eaten fish.
    void SetUp() override {
        MapFixture::SetUp();
        GameOptions::SetMission(3);
        GameCore::Pause = false;
        Template("Prefab/FX/fx_fish_spawn", [](GameObject& root) { root.AddComponent<UIBonus>(); });
    }

    // Spawn sets the size and group before RunStarts lets the marker begin listening. No frame is
    // stepped, so on return the school is still pending.
    MapChunkSpawn& Marker(int school, float3 at = {300, -120, 0}) {
        GameObject& object = GameObject::Create("Spawn");
        object.transform().localPosition = at;
        MapChunkSpawn& spawn = object.AddComponent<MapChunkSpawn>();
        spawn.Spawn(school);
        World::Current().RunStarts();
        return spawn;
    }
    static void Eat(int fish, const MapChunkSpawn& spawn) {
        // One event is raised per fish, and the group number is what ties it to this marker.
        for (int i = 0; i < fish; ++i) BoidSystem::KilledBoidTypeAt.Raise(spawn.Group(), 10, float3(0));
    }
    // The "+50" labels over cleared schools.
    static int Labels() {
        int n = 0;
        for (GameObject* root : World::Current().Roots()) {
            const auto* label = root->GetComponent<UIBonus>();
            // Roots without the label component give a null pointer, which the test before &&
            // turns into zero.
            n += label && label->text() == "+50";
        }
        return n;
    }
    // The product is cut to whole frames at 60 a second: 0.1 gives 6 and 2.2 gives 132.
    void Seconds(float s) { test::StepFrames(backend, static_cast<int>(s * 60.0f)); }

    HeadlessBackend backend;
};

TEST_F(MapChunkSpawnTest, HalfASchoolEatenClearsTheRestPaysFiftyAndShowsTheLabelLater) {
    GameOptions::LevelCoinsScale = 3;
    MapChunkSpawn& spawn = Marker(300);
    EXPECT_EQ(spawn.collider()->radius, 300);
    EXPECT_EQ(spawn.showDistance(), 130);
    // 150 of 300 leaves exactly half, which is not yet below half, so the school stays.
    Eat(150, spawn);
    EXPECT_FALSE(spawn.readyToRemove());
    Eat(1, spawn);  // 149 left, below 150
    EXPECT_TRUE(spawn.readyToRemove());
    // The marker stops listening as soon as the limit is passed, while removal and payment wait
    // for a following frame.
    EXPECT_FALSE(spawn.listening());
    Seconds(0.1f);
    EXPECT_TRUE(spawn.removed());
    EXPECT_FALSE(spawn.collider()->enabled());
    EXPECT_EQ(GameOptions::LevelScore, 50);
    // The coins are the 50 points times the level's scale of 3.
    EXPECT_EQ(GameOptions::LevelCoins, 150);
    EXPECT_EQ(Labels(), 0);
    Seconds(2.0f);
    EXPECT_EQ(Labels(), 1);
    spawn.Respawn();  // a cleared school stays cleared
    EXPECT_FALSE(spawn.respawned());
}

TEST_F(MapChunkSpawnTest, ARefilledSchoolPaysNothingButStillShowsTheLabel) {
    MapChunkSpawn& spawn = Marker(300);
    Eat(20, spawn);
    spawn.Respawn();
    EXPECT_TRUE(spawn.respawned());
    // A refill does not reset the count: it stays at 280, and the limit is still half of 300.
    // Eating 131 more leaves 149, which clears the school, but a school that has been refilled
    // once pays nothing.
    EXPECT_EQ(spawn.current(), 280);
    Eat(131, spawn);
    Seconds(2.2f);
    EXPECT_TRUE(spawn.removed());
    EXPECT_EQ(GameOptions::LevelScore, 0);
    EXPECT_EQ(GameOptions::LevelCoins, 0);
    EXPECT_EQ(Labels(), 1);
}

TEST_F(MapChunkSpawnTest, WithoutMapRevenueAClearedSchoolPaysNothingAndShowsNoLabel) {
    test::FakeRemoteValues remote;
    remote.values = {{"no_map_rev", "1"}};
    // The setting is installed before the marker is made, so it is in force for the marker's whole
    // life.
    GameConfig::InstallRemote(&remote);
    MapChunkSpawn& spawn = Marker(300);
    Eat(151, spawn);
    Seconds(2.2f);
    EXPECT_TRUE(spawn.removed());
    EXPECT_EQ(GameOptions::LevelScore, 0);
    EXPECT_EQ(Labels(), 0);
    // The configuration was given the address of a local object, so it has to be cleared before
    // that object goes out of scope.
    GameConfig::InstallRemote(nullptr);
}

TEST_F(MapChunkSpawnTest, SchoolsComeInTheNextFramesAFewThousandFishAFrame) {
    MapChunkSpawn& a = Marker(2000);
    MapChunkSpawn& b = Marker(2000);
    MapChunkSpawn& c = Marker(5000);  // more than a frame's worth: alone in its frame
    EXPECT_EQ(a.pending(), 2000);
    Seconds(1.0f / 60.0f);
    EXPECT_EQ(a.pending(), 0);
    // Two schools of 2000 do not share a frame, so the second waits. Requests are served in the
    // order they were made, and 5000 at once still goes through whole and is not split.
    EXPECT_EQ(b.pending(), 2000);
    Seconds(1.0f / 60.0f);
    EXPECT_EQ(b.pending(), 0);
    EXPECT_EQ(c.pending(), 5000);
    Seconds(1.0f / 60.0f);
    EXPECT_EQ(c.pending(), 0);
    // A marker switched off before its school came makes none; switched on, it asks again.
    MapChunkSpawn& d = Marker(300);
    d.gameObject().SetActive(false);
    EXPECT_EQ(d.pending(), 0);
    d.gameObject().SetActive(true);
    d.Respawn();
    EXPECT_EQ(d.pending(), 300);
}

TEST_F(MapChunkSpawnTest, OnAGoldLevelOrUnderTheGoldBoosterASchoolIsNeverCleared) {
    for (bool booster : {false, true}) {
        // Each pass switches on just one of the two flags, which shows that either is enough by
        // itself.
        GameOptions::LevelIsGold = !booster;
        GameOptions::LevelAllFishIsGold = booster;
        MapChunkSpawn& spawn = Marker(300);
        Eat(300, spawn);
        EXPECT_FALSE(spawn.readyToRemove());
        // The count still falls to zero, so the kills were heard and only the clearing is held
        // back.
        EXPECT_EQ(spawn.current(), 0);
    }
}

TEST_F(MapChunkSpawnTest, FishOfOtherSchoolsAreNotCounted) {
    MapChunkSpawn& a = Marker(200);
    MapChunkSpawn& b = Marker(200);
    EXPECT_EQ(b.Group(), a.Group() + 1);
    EXPECT_EQ(MapChunkSpawn::GroupLast(), b.Group());
    Eat(50, a);
    EXPECT_EQ(a.current(), 150);
    EXPECT_EQ(b.current(), 200);
}

TEST_F(MapChunkSpawnTest, SchoolsBelowAHundredAreRefusedAndAboveTheFactorysLimitCapped) {
    MapChunkSpawn& small = Marker(99);
    // Group 0 means that the marker has no school. Such a marker also ignores Respawn.
    EXPECT_EQ(small.Group(), 0);
    EXPECT_EQ(small.count(), 0);
    small.Respawn();
    EXPECT_FALSE(small.respawned());
    MapChunkSpawn& big = Marker(6400);
    EXPECT_EQ(big.count(), GameFishes::kMaxCount);
    // With a cap of 5000 this leaves 2499, below the half of 2500. Half is taken of the capped
    // size and not of the 6400 asked for.
    Eat(2501, big);
    EXPECT_TRUE(big.readyToRemove());
}

// The kill event is static and outlives the markers. One that stayed subscribed would be called
// after its own destruction.
TEST_F(MapChunkSpawnTest, ADestroyedMarkerStopsCounting) {
    MapChunkSpawn& spawn = Marker(300);
    ASSERT_TRUE(BoidSystem::KilledBoidTypeAt.HasHandlers());
    GameObject::Destroy(spawn.gameObject());
    World::Current().RemoveDestroyed();
    EXPECT_FALSE(BoidSystem::KilledBoidTypeAt.HasHandlers());
}

TEST_F(MapChunkSpawnTest, OnABossLevelMarkersDoNotListen) {
    GameOptions::SetMission(9);
    EXPECT_FALSE(Marker(300).listening());
}

TEST_F(MapChunkSpawnTest, TheArrowAroundTheSharkPointsAtTheSchoolFartherOutAsTheCameraRises) {
    Template("Prefab/FX/fx_chunk_spawn");
    GameObject& sharkObject = GameObject::Create("Player");
    auto& shark = sharkObject.AddComponent<PlayerTargetBehaviour>();
    shark.Model = &GameObject::Create("Model", &sharkObject.transform());
    MapChunkSpawn& spawn = Marker(300, {200, -120, 0});
    // The pairs are camera size and expected distance of the arrow from the shark. The second pass
    // runs on the same marker, so the distance has to follow the camera while the game runs.
    for (const auto& [camera, distance] : {std::pair{0.0f, 20.0f}, {140.0f, 80.0f}}) {
        GameOptions::CameraSize = camera;
        Seconds(0.1f);
        ASSERT_NE(spawn.marker(), nullptr);
        EXPECT_EQ(spawn.marker()->name(), "mg_" + std::to_string(spawn.Group()));
        EXPECT_EQ(&spawn.marker()->transform().parent()->gameObject(), &sharkObject);
        EXPECT_TRUE(spawn.marker()->activeSelf());
        // The arrow is a child of the shark, so its local position is the offset from the shark.
        const float3 local = spawn.marker()->transform().localPosition;
        EXPECT_NEAR(glm::length(local), distance, 1e-3f);
        // The direction ignores depth. If the 120 units down counted, x would be only 200 / 233 =
        // 0.86 of the length and this would fail.
        EXPECT_GT(local.x, 0.99f * distance);  // towards the school, east of the shark
    }
    sharkObject.transform().SetPosition({150, 0, 0});  // within 130 of the school: hidden
    Seconds(0.1f);
    EXPECT_FALSE(spawn.marker()->activeSelf());
}

}  // namespace
}  // namespace shoal
