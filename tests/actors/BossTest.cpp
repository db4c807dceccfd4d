#include "actors/Boss.h"

#include <gtest/gtest.h>

#include "actors/ActorTemplates.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/SkinModels.h"
#include "game/GameCore.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/GameOptions.h"
#include "render/SpriteRenderer.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// A boss level with a player shark held still (its own frame off, so its size is what the test
// sets) and a boss with the default values, made by hand.
class BossTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameBase::Init();
        GameOptions::SetMission(9);
        SkinModels::Register();
        ActorTemplates::Register();
        GameObject& o = GameObject::Create("Player");
        player = &o.AddComponent<PlayerTargetBehaviour>();
        player->UpdateFishSkin("shark");
        World::Current().RunStarts();
        player->Reset();
        player->SetPlaying(false);
        GameCore::Pause = false;
        player->OnEndGame.Subscribe([this](bool) { ++ends; });
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
        test::ResetGame();
    }
    void Frames(int n) { test::StepFrames(backend, n); }

    Boss& Make(float3 at) {
        GameObject& o = GameObject::Create("Boss");
        o.transform().SetPosition(at);
        Boss& b = o.AddComponent<Boss>();
        Frames(2);  // its first activation chooses a wandering target; contacts count from then
        return b;
    }

    HeadlessBackend backend;
    PlayerTargetBehaviour* player = nullptr;
    int ends = 0;
};

TEST(BossSkinTest, TheSkinFollowsTheBossesBeaten) {
    const char* expected[] = {"shark",         "foxshark",   "bonnethead", "hammerhead", "sawfish",
                              "threshershark", "tigershark", "whaleshark", "megalodon",  "megalodon"};
    for (int beaten = 0; beaten < 10; ++beaten) EXPECT_EQ(Boss::SkinFor(beaten), expected[beaten]) << beaten;
    EXPECT_EQ(Boss::SkinFor(40), "megalodon");
}

TEST_F(BossTest, AfterEightBossesTheBossWearsTheMegalodon) {
    GameOptions::SetBoss(8);
    Boss& b = Make({50, 0, 0});
    EXPECT_EQ(b.skin(), "megalodon");
    EXPECT_NE(b.gameObject().GetComponentInChildren<SpriteRenderer>(true), nullptr);
}

TEST_F(BossTest, WithEqualSizesTheBossBitesEvenThroughTheProtectionWindow) {
    player->Size = 3;  // the boss's default size
    player->SetReviveSafeTime(5);
    // The protection window switched the player's trigger off; the boss still finds it.
    player->collider()->SetEnabled(true);
    const float health = player->Health;
    Boss& b = Make({4, 0, 0});
    Frames(1);
    EXPECT_EQ(b.targetShark(), player);
    EXPECT_LT(player->Health, health);
    EXPECT_FALSE(GameOptions::LevelKilledByHunter);
}

TEST_F(BossTest, AFleeingBossGivesUpJustBeyondItsRangeAndIsEatenWithinTwiceItsBite) {
    player->Size = 3.5f;
    Boss& b = Make({10.5f, 0, 0});
    EXPECT_EQ(b.targetShark(), player);
    EXPECT_TRUE(b.setDark());
    EXPECT_NEAR(b.target().x, 21, 0.5f);  // away from the player
    EXPECT_EQ(ends, 0);

    b.transform().SetPosition({11.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(b.targetShark(), nullptr);
    EXPECT_LE(std::abs(b.target().x), b.MoveRadius);  // a wandering target around the origin
    EXPECT_LE(std::abs(b.target().z), b.MoveRadius);

    b.transform().SetPosition({9.5f, 0, 0});
    Frames(2);
    EXPECT_TRUE(b.stopped());
    EXPECT_TRUE(GameOptions::LevelBossEaten);
    EXPECT_EQ(ends, 1);
}

TEST_F(BossTest, WithoutATimerTheBossChangesItsTargetOnlyOnArrival) {
    Boss& b = Make({300, 0, 300});
    b.MoveSpeed = 0;  // parked where the test puts it
    const float3 first = b.target();
    Frames(30 * 60);
    EXPECT_EQ(b.target(), first);  // however long it takes
    b.transform().SetPosition(first + float3(0.05f, 0, 0));
    Frames(1);
    EXPECT_NE(b.target(), first);
}

}  // namespace
}  // namespace shoal
