/*
 * Tests the player's shark alone in an empty world: growth, feeding, boost, health drain, the boss
 * arena's bounds, eating another shark and the protection countdown. The fixture starts the
 * component, resets it and sets it playing, then lifts the pause. Tests then feed it by direct
 * calls or steer it through Input, and step frames of 1/60 s where an effect needs time to
 * develop.
 */
#include "actors/PlayerTargetBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flock/FishKind.h"
#include "game/GameCore.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

class PlayerTargetBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        GameBase::Init();            // the driver the shark reports its fish to
        GameConfig::InitDefaults();  // the power upgrade's health
        GameObject& o = GameObject::Create("Player");
        player = &o.AddComponent<PlayerTargetBehaviour>();
        World::Current().RunStarts();
        player->Reset();
        player->SetPlaying(true);
        GameCore::Pause = false;
    }
    void TearDown() override { test::ResetGame(); }
    void Frames(int n) { test::StepFrames(backend, n); }
    // Reports one dead fish straight to the shark, so no flock is needed. The default spot is the
    // origin, where the shark stands, and so within reach.
    void Eat(FishKind kind, float3 at = {0, 0, 0}) { player->KilledBoidTypeAt(1, KindNumber(kind), at); }

    HeadlessBackend backend;
    PlayerTargetBehaviour* player = nullptr;
};

TEST(PlayerGrowthTest, GrowthLevelAndCameraForFishEaten) {
    struct Case {
        int fish;
        float level;
        float camera;
    };
    // The last two rows show that the level stops at 4.8 while the camera keeps rising, from 79 to
    // 140.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0.4f, 10}, Case{20, 1.6f, 18}, Case{100, 2.2f, 25}, Case{500, 3.0f, 34},
                         Case{31548, 4.8f, 79}, Case{10'000'000, 4.8f, 140}}) {
        EXPECT_NEAR(PlayerTargetBehaviour::GrowthLevel(c.fish), c.level, 1e-5f) << c.fish;
        EXPECT_EQ(PlayerTargetBehaviour::CameraRise(c.fish), c.camera) << c.fish;
    }
    // The final step is a jump: one fish short of 31548 the level is still more than 0.1 below the
    // top.
    EXPECT_LT(PlayerTargetBehaviour::GrowthLevel(31547), 4.8f - 0.1f);
}

TEST_F(PlayerTargetBehaviourTest, AFishThatDiedOutOfReachIsNotTheSharks) {
    player->Health = 50;
    // Reach includes its edge: a fish at 10 counts, one at 10.5 changes neither the count nor the
    // health.
    Eat(FishKind::Plain, {10.5f, 0, 0});
    EXPECT_EQ(player->FishEated, 0);
    EXPECT_EQ(player->Health, 50);
    Eat(FishKind::Plain, {10, 0, 0});
    EXPECT_EQ(player->FishEated, 1);
    EXPECT_FLOAT_EQ(player->Health, 50.75f);  // 0.25 for any fish, 0.5 for a plain one
    EXPECT_EQ(GameOptions::LevelFishes, 1);
}

TEST_F(PlayerTargetBehaviourTest, OnAGoldLevelFishFeedNothing) {
    GameOptions::LevelIsGold = true;
    player->Health = 50;
    for (FishKind kind : {FishKind::Plain, FishKind::Power, FishKind::Bob, FishKind::M}) Eat(kind);
    EXPECT_EQ(player->Health, 50);
    EXPECT_EQ(player->FishEated, 4);
}

TEST_F(PlayerTargetBehaviourTest, BoostRisesWhileSteeredAndFallsTenPercentAFrame) {
    Input::SetStick({1, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(player->boostSpeed, 2.0f);  // default skin cap
    player->SetBoostPower(1.3f);                // a combo lifts the cap towards 2.6 for a moment
    Frames(3);
    EXPECT_GT(player->boostSpeed, 2.4f);
    EXPECT_LE(player->boostSpeed, 2.6f);
    Input::SetStick({0, 0});
    const float before = player->boostSpeed;
    Frames(1);
    EXPECT_NEAR(player->boostSpeed, std::max(1.0f, before * 0.9f), 1e-5f);
    // Falling by a tenth from at most 2.6, the boost would pass below 1 on the tenth frame (2.6 ×
    // 0.9^10 is about 0.91), so 60 frames surely reach the floor of 1.
    Frames(60);
    EXPECT_FLOAT_EQ(player->boostSpeed, 1.0f);
}

TEST_F(PlayerTargetBehaviourTest, HealthDrainsSizeStaysAboveItsFloorAndZeroEndsTheLevel) {
    EXPECT_NEAR(player->healthDrain(), std::pow(1 / 60.0f, 0.25f) / 60, 1e-6f);
    int ended = 0;
    player->OnEndGame.Subscribe([&](bool won) {
        EXPECT_FALSE(won);
        ++ended;
    });
    // The drain checked above is about 0.006, far more than this, so a single frame uses the
    // health up.
    player->Health = 1e-4f;
    Frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(player->Size, 1.4f);
}

TEST_F(PlayerTargetBehaviourTest, ABossLevelKeepsTheSharkInItsBox) {
    GameOptions::SetMission(9);
    ASSERT_TRUE(GameOptions::LevelIsBoss());
    // One unit short of the wall at 200, with both direction fields already set to the stick's
    // heading, so the shark pushes outwards from the start.
    player->transform().SetPosition({199, 0, 0});
    player->newDirection = float3(1, 0, 0);
    player->normalizeDirection = float3(1, 0, 0);
    Input::SetStick({1, 0});
    Frames(30);
    EXPECT_LE(player->transform().position().x, 200.0f);
}

TEST_F(PlayerTargetBehaviourTest, AfterEatingASharkItSwimsSlowlyAndRecoversWithinSevenTenths) {
    GameObject& other = GameObject::Create("Hunter");
    Shark& hunter = other.AddComponent<Shark>();
    hunter.Size = 2;
    hunter.FishEated = 11;
    hunter.Price = 40;
    player->Health = 10;
    player->EatShark(hunter);
    // Checked before any frame is stepped, since the drain would otherwise have lowered the
    // health.
    EXPECT_FLOAT_EQ(player->Health, 50);
    EXPECT_EQ(player->FishEated, 3);  // ceil(0.2 × 11)
    EXPECT_EQ(GameOptions::LevelScore, 22);
    EXPECT_EQ(GameOptions::LevelSharks, 1);
    EXPECT_FLOAT_EQ(player->fishEatBoost(), 0.3f);
    Frames(42);  // 0.7 s
    // The factor climbs from 0.3 to 1 over these 42 frames, a gain of 0.7 in 0.7 s.
    EXPECT_NEAR(player->fishEatBoost(), 1.0f, 1e-5f);
}

// The collider comes back in the frame the countdown runs out, however long that frame is.
TEST_F(PlayerTargetBehaviourTest, ProtectionEndsWhenTheCountdownRunsOut) {
    // That is three frames' worth: after two, about 0.017 s remain; after four, it has run out.
    // The checks avoid the third frame, where rounding could decide the result.
    player->SetReviveSafeTime(0.05f);
    EXPECT_TRUE(player->UnderProtection());
    EXPECT_FALSE(player->collider()->enabled());
    Frames(2);
    EXPECT_TRUE(player->UnderProtection());
    Frames(2);
    EXPECT_FALSE(player->UnderProtection());
    EXPECT_TRUE(player->collider()->enabled());
}

}  // namespace
}  // namespace shoal
