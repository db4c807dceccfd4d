#include "actors/Hunter.h"

#include <gtest/gtest.h>

#include "actors/ActorTemplates.h"
#include "actors/PlayerTargetBehaviour.h"
#include "actors/SkinModels.h"
#include "actors/UIBonus.h"
#include "flock/BoidSystem.h"
#include "game/GameCore.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/CResources.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/RecordingAnalytics.h"

namespace shoal {
namespace {

// A player shark held still (its own frame off, so its size is what the test sets) and hunters
// made from the real template.
class HunterTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameBase::Init();
        SkinModels::Register();
        ActorTemplates::Register();
        AnalyticsSlot::install(analytics);
        GameObject& o = GameObject::Create("Player");
        player = &o.AddComponent<PlayerTargetBehaviour>();
        player->UpdateFishSkin("megalodon");
        World::Current().RunStarts();
        player->Reset();
        player->SetPlaying(false);  // no drain, no steering: the test sets health and size
        // Away from the plane origin, which is every hunter's target in its first second.
        player->transform().SetPosition(kAt);
        GameCore::Pause = false;
    }
    static inline const float3 kAt{100, 0, 100};
    static float3 Near(float x) { return kAt + float3(x, 0, 0); }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
        test::ResetGame();
    }
    void Frames(int n) { test::StepFrames(backend, n); }

    // A hunter of `size` at `at`, its kind and skin set as the map sets them.
    Hunter& Make(float size, float3 at, const char* skin = "shark") {
        GameObject* o = CResources::Instantiate("Prefab/Hunter", at);
        EXPECT_NE(o, nullptr);
        Hunter& h = *o->GetComponent<Hunter>();
        h.SetType(0);
        h.SetSkin(skin);
        h.Size = size;
        h.NoFishing = true;  // keeps the size the test gives
        h.UpdateSizeAndSpeed();
        return h;
    }
    // Steps until the hunter has taken the player (at most a second).
    void Meet(Hunter& h) {
        for (int i = 0; i < 60 && !h.playerShark(); ++i) Frames(1);
        ASSERT_EQ(h.playerShark(), player);
    }
    int Events(const char* name, const char* location) const {
        int n = 0;
        for (const auto& e : analytics.events) {
            if (e.name != name) continue;
            for (const auto& [key, value] : e.params) {
                if (key == "location" && std::get<std::string>(value) == location) ++n;
            }
        }
        return n;
    }

    HeadlessBackend backend;
    test::RecordingAnalytics analytics;
    PlayerTargetBehaviour* player = nullptr;
};

TEST_F(HunterTest, EqualSizesAttackAndOnlyAStrictlySmallerHunterFlees) {
    struct Case {
        float hunterSize;
        bool flees;
    };
    for (const Case c : {Case{2.8f, false}, Case{2.7f, true}, Case{3.5f, false}}) {
        player->Size = 2.8f;
        Hunter& h = Make(c.hunterSize, Near(30));
        Meet(h);
        Frames(1);
        const float3 away = kAt + 2.0f * (h.transform().position() - kAt);
        if (c.flees) {
            EXPECT_NEAR(glm::distance(h.target(), away), 0, 1.0f) << c.hunterSize;
        } else {
            EXPECT_NEAR(glm::distance(h.target(), player->transform().position()), 0, 1e-4f) << c.hunterSize;
        }
        GameObject::Destroy(h.gameObject());
        Frames(1);
    }
}

TEST_F(HunterTest, SizeSpeedAndTurningFollowTheFishEaten) {
    Hunter& h = Make(1, Near(30));
    h.NoFishing = false;
    struct Case {
        int fish;
        float size;
        float speed;
    };
    for (const Case c : {Case{0, 1.4f, 20.8f}, Case{15, 1.5f, 20.34f}, Case{1000, 4.9f, 12.6f}}) {
        h.FishEated = c.fish;
        h.UpdateSizeAndSpeed();
        EXPECT_NEAR(h.Size, c.size, 1e-5f) << c.fish;
        EXPECT_NEAR(h.MoveSpeed, c.speed, 0.05f) << c.fish;
        EXPECT_NEAR(h.RotateSpeed, 5 - 0.8f * c.size, 1e-5f) << c.fish;
        EXPECT_NEAR(h.fishObject()->transform().localScale.x, c.size, 1e-5f);
    }
    // A kind's multipliers: the foxshark swims 1.2 times as fast and turns half as fast.
    h.SetType(1);
    h.UpdateSizeAndSpeed();
    EXPECT_NEAR(h.MoveSpeed, 1.2f * 12.6f, 0.06f);
    EXPECT_NEAR(h.RotateSpeed, 0.5f * (5 - 0.8f * 4.9f), 1e-5f);
    EXPECT_STREQ(Hunter::KindOf(9).skin, "megalodon");
}

TEST_F(HunterTest, TheSameSkinNeitherAttacksNorFleesButIsStillEaten) {
    player->UpdateFishSkin("shark");
    player->Size = 2.8f;
    const float health = player->Health;
    Hunter& big = Make(3.5f, Near(5));
    Meet(big);
    Frames(30);
    EXPECT_EQ(player->Health, health);                                             // no bite
    EXPECT_GT(glm::distance(big.target(), player->transform().position()), 1.0f);  // no chase

    Hunter& small = Make(2, Near(40));
    Meet(small);
    const float3 target = small.target();
    Frames(1);
    EXPECT_EQ(small.target(), target);  // no flight
    small.transform().SetPosition(Near(4));
    Frames(1);
    EXPECT_TRUE(small.eaten());
    EXPECT_EQ(GameOptions::LevelSharks, 1);
}

TEST_F(HunterTest, OnABossLevelTheSameSkinCountsForNothing) {
    GameOptions::SetMission(9);
    player->UpdateFishSkin("shark");
    player->Size = 2.8f;
    const float health = player->Health;
    Hunter& h = Make(3.5f, Near(6));
    Meet(h);
    Frames(1);
    EXPECT_LT(player->Health, health);
}

TEST_F(HunterTest, DuringTheProtectionWindowTheHunterChasesButDoesNotBite) {
    player->Size = 2.8f;
    Hunter& h = Make(3.5f, Near(20));
    Meet(h);
    player->SetReviveSafeTime(5);
    const float health = player->Health;
    h.transform().SetPosition(Near(2));
    Frames(10);
    EXPECT_EQ(player->Health, health);
    EXPECT_NEAR(glm::distance(h.target(), player->transform().position()), 0, 1e-4f);
    player->SetReviveSafeTime(0);
    Frames(1);
    EXPECT_LT(player->Health, health);
}

TEST_F(HunterTest, OnlyABiteBelowZeroCountsAsKilledByAHunterAndTheHunterSeesAgainLater) {
    struct Case {
        float health;
        bool killed;
    };
    for (const Case c : {Case{6, false}, Case{5.5f, true}}) {  // the template's bite takes 6
        GameOptions::LevelKilledByHunter = false;
        player->Size = 2.8f;
        player->Health = 100;
        Hunter& h = Make(3.5f, Near(20));
        h.NoFishing = false;  // it hunts fish
        Meet(h);              // in its first second: its own target choices wait
        player->Health = c.health;
        h.transform().SetPosition(Near(2));
        Frames(1);
        EXPECT_EQ(GameOptions::LevelKilledByHunter, c.killed) << c.health;
        if (c.killed) {
            // A dead player is no longer hunted; the hunter's next target choice switches its
            // trigger back on, even while it keeps finding fish to hunt.
            player->transform().SetPosition(Near(500));
            for (int i = 0; i < 180 && !h.collider()->enabled(); ++i) {
                BoidSystem::MaxBoidsForPosition.Raise(10, h.transform().position(), h.transform().position());
                Frames(1);
            }
            EXPECT_TRUE(h.collider()->enabled());
        }
        GameObject::Destroy(h.gameObject());
        Frames(1);
    }
}

TEST_F(HunterTest, TheSilverSharkIsSmallFastAlwaysFleesAndPaysAThousand) {
    GameOptions::LevelCoinsScale = 2;
    player->Size = 1.4f;  // as small as the player gets
    GameObject* o = CResources::Instantiate("Prefab/Hunter", Near(30));
    Hunter& h = *o->GetComponent<Hunter>();
    h.Price = 1000;
    h.Size = 1;
    h.NoAttack = h.NoFishing = true;
    h.SetType(0);
    h.SetSkin("silver");
    h.UpdateSizeAndSpeed();
    EXPECT_EQ(h.Size, 1);
    EXPECT_NEAR(h.MoveSpeed, 23, 1e-4f);
    EXPECT_NEAR(h.RotateSpeed, 4.2f, 1e-5f);
    Meet(h);
    Frames(1);
    EXPECT_GT(h.target().x, Near(40).x);  // away from the player
    h.transform().SetPosition(Near(3));
    Frames(1);
    ASSERT_TRUE(h.eaten());
    EXPECT_EQ(GameOptions::LevelCoins, 2000);
}

TEST_F(HunterTest, TheBoosterSharkNeverFleesAndReportsEachEntryAndTheClick) {
    player->Size = 2.8f;
    Hunter& h = Make(1, Near(30), "bonus_fat");
    h.Booster = GameBoosterType::Fat;
    Meet(h);
    const float3 target = h.target();
    Frames(5);
    EXPECT_EQ(h.target(), target);
    EXPECT_EQ(Events("rvImpression", "boost_fat"), 1);  // staying inside is one entry
    // Out of the trigger and back in: a second entry.
    h.transform().SetPosition(Near(300));
    Frames(2);
    h.transform().SetPosition(Near(30));
    Frames(2);
    EXPECT_EQ(Events("rvImpression", "boost_fat"), 2);
    EXPECT_EQ(Events("rvClicked", "boost_fat"), 0);
    h.transform().SetPosition(Near(2));
    Frames(1);
    ASSERT_TRUE(h.eaten());
    Frames(3);
    EXPECT_EQ(Events("rvClicked", "boost_fat"), 1);
}

// Eaten: it rides in the jaws with its effect, the label says its price, and 2 s later it is gone
// without a handler or a contact left behind.
TEST_F(HunterTest, AnEatenHunterRidesTwoSecondsThenLeavesNothingBehind) {
    player->Size = 2.8f;
    GameOptions::LevelHunters = 3;
    Hunter& h = Make(2, Near(30));
    h.Price = 150;
    Meet(h);
    EXPECT_TRUE(BoidSystem::KilledBoidTypeAt.HasHandlers());
    h.transform().SetPosition(Near(3));
    Frames(1);
    ASSERT_TRUE(h.eaten());
    EXPECT_EQ(GameOptions::LevelHunters, 2);
    EXPECT_TRUE(h.transform().IsChildOf(player->transform()));
    // Crosswise in the jaws, lying on the water like the player.
    const float3 heading = player->fishObject()->transform().forward();
    EXPECT_NEAR(glm::dot(h.transform().up(), float3(0, 1, 0)), 1, 1e-3f);
    EXPECT_NEAR(glm::dot(h.transform().forward(), heading), 0, 1e-3f);
    const UIBonus* label = World::FindObjectOfType<UIBonus>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "+150");
    Frames(115);
    EXPECT_FALSE(h.gameObject().destroyed());
    Frames(10);
    EXPECT_EQ(World::FindObjectOfType<Hunter>(true), nullptr);
    EXPECT_FALSE(BoidSystem::MaxBoidsForPosition.HasHandlers());
    // The player is still there and the flock's reports reach nobody stale.
    BoidSystem::MaxBoidsForPosition.Raise(10, float3(0), float3(0));
    Frames(2);
}

TEST_F(HunterTest, ASwitchedOffHunterIgnoresTheFlockAndADestroyedOneLeavesNoHandler) {
    Hunter& h = Make(2, Near(300));
    h.NoFishing = false;
    Frames(1);
    const int fish = h.FishEated;
    h.gameObject().SetActive(false);
    EXPECT_FALSE(h.listensToFlock());
    BoidSystem::KilledBoidTypeAt.Raise(1, 0, h.transform().position());
    EXPECT_EQ(h.FishEated, fish);
    h.gameObject().SetActive(true);
    BoidSystem::KilledBoidTypeAt.Raise(1, 0, h.transform().position() + float3(4, 0, 0));
    BoidSystem::KilledBoidTypeAt.Raise(1, 0, h.transform().position() + float3(6, 0, 0));  // another's
    EXPECT_EQ(h.FishEated, fish + 1);
    GameObject::Destroy(h.gameObject());
    Frames(1);
    EXPECT_FALSE(BoidSystem::MaxBoidsForPosition.HasHandlers());
}

TEST_F(HunterTest, ItHuntsACrowdedSpotNearItOnly) {
    Hunter& h = Make(2, Near(300));
    h.NoFishing = false;
    Frames(30);  // past the 0.3 s since its last choice
    const float3 at = h.transform().position();
    BoidSystem::MaxBoidsForPosition.Raise(3, at + float3(10, 0, 0), at);                    // too few
    BoidSystem::MaxBoidsForPosition.Raise(9, at + float3(40, 0, 0), at);                    // too far
    BoidSystem::MaxBoidsForPosition.Raise(9, at + float3(10, 0, 0), at + float3(8, 0, 0));  // another's
    EXPECT_NE(h.target(), at + float3(10, 0, 0));
    BoidSystem::MaxBoidsForPosition.Raise(9, at + float3(10, 0, 0), at);
    EXPECT_EQ(h.target(), at + float3(10, 0, 0));
    EXPECT_FLOAT_EQ(h.MoveSpeedFactor, 1.2f);
    EXPECT_EQ(h.timer(), 0);
}

TEST_F(HunterTest, InItsFirstSecondItKeepsThePlaneOriginAsTarget) {
    Hunter& h = Make(2, {300, 0, 300});
    Frames(50);
    EXPECT_EQ(h.target(), float3(0));
    Frames(20);
    EXPECT_NE(h.target(), float3(0));
}

TEST_F(HunterTest, TheBoostersTimeScaleSlowsItsSwimming) {
    Hunter& h = Make(2, Near(300));
    Frames(2);
    float3 before = h.transform().position();
    Frames(1);
    const float normal = glm::distance(before, h.transform().position());
    Hunter::TimeScale = 0.5f;
    before = h.transform().position();
    Frames(1);
    EXPECT_NEAR(glm::distance(before, h.transform().position()), 0.5f * normal, 0.05f * normal);
}

}  // namespace
}  // namespace shoal
