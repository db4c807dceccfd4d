/*
 * Checks small parts of the sea creatures one at a time: jaw animation, roaming, following, touch
 * counting, the submarine's appearance and skin comparison. Each test builds bare GameObjects by
 * hand, starts them with RunStarts() or by stepping frames, and reads back their public state. The
 * fixture resets the game around each test and registers the tween step itself, so animations move
 * on as Frames() runs. Frame counts stand for time at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "actors/Creature.h"
#include "actors/FollowTarget.h"
#include "actors/MoveToRandom.h"
#include "actors/Shark.h"
#include "actors/SharkHead.h"
#include "actors/Submarine.h"
#include "game/GameCore.h"
#include "missions/GameMissions.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "progression/GameOptions.h"
#include "render/SpriteRenderer.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

class SharkPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tween step is added after the reset, the same order the submarine test repeats for
        // each of its levels.
        test::ResetGame();
        // The frame's tween step, as the game installs it.
        Engine::Phases().Add(FramePhase::Tweens, "tweens", StepOrder::Normal,
                             [](const FrameStep& s) { Tweens::Update(s.dt, s.unscaledDt); });
    }
    void TearDown() override { test::ResetGame(); }
    void Frames(int n) { test::StepFrames(backend, n); }
    // glm returns Euler angles in radians, so they are turned into degrees before the roll is
    // taken; a jaw at rest reads 0.
    static float JawZ(const Transform& t) { return glm::degrees(glm::eulerAngles(t.localRotation)).z; }

    HeadlessBackend backend;
};

TEST_F(SharkPartsTest, ABiteIsIgnoredWhileTheJawIsBusyAndALongChewStartsOver) {
    GameObject& jawObject = GameObject::Create("Jaw");
    SharkHead& jaw = jawObject.AddComponent<SharkHead>();
    World::Current().RunStarts();

    jaw.Eat();
    EXPECT_TRUE(jaw.busy());
    // The number of running tweens three frames into the bite is the baseline: a second bite that
    // started anything would raise it.
    Frames(3);
    const int running = Tweens::ActiveCount();
    jaw.Eat();  // ignored: nothing new starts
    EXPECT_EQ(Tweens::ActiveCount(), running);

    jaw.LongEat();  // replaces the bite
    EXPECT_TRUE(jaw.busy());
    Frames(10);
    jaw.Eat();       // ignored while chewing
    // With the ten frames before, this makes 190 frames, about 3.2 s.
    Frames(60 * 3);  // 2.4 s of chewing and more
    EXPECT_FALSE(jaw.busy());
    EXPECT_NEAR(JawZ(jawObject.transform()), 0.0f, 1e-3f);  // back at rest

    jaw.Eat();  // a bite moves the jaw, then it rests again after 0.45 s
    // Six frames are 0.1 s, well inside the bite. The 30 that follow bring it to 0.6 s, past its
    // end.
    Frames(6);
    EXPECT_GT(std::abs(JawZ(jawObject.transform())), 1.0f);
    Frames(30);
    EXPECT_FALSE(jaw.busy());
    EXPECT_NEAR(JawZ(jawObject.transform()), 0.0f, 1e-3f);
}

TEST_F(SharkPartsTest, ARoamerAtItsTargetPicksANewOneAtOnce) {
    GameObject& o = GameObject::Create("Turtle");
    MoveToRandom& roam = o.AddComponent<MoveToRandom>();
    roam.MoveRadius = 50;
    World::Current().RunStarts();
    // Held by value, so it still names the old target after the roamer picks another.
    const float3 first = roam.target();
    EXPECT_LE(std::abs(first.x), 50.0f);
    EXPECT_LE(std::abs(first.z), 50.0f);
    EXPECT_GE(roam.timeToMove(), 10.0f);
    EXPECT_LE(roam.timeToMove(), 20.0f);

    // The roamer is put 0.05 units from its target. One frame is far shorter than the 10 s minimum
    // on its timer, so a new target can only come from having arrived.
    o.transform().SetPosition(first + float3(0.05f, 0, 0));
    Frames(1);
    EXPECT_NE(roam.target(), first);
}

TEST_F(SharkPartsTest, AFollowerLaggingTenUnitsSwimsAQuarterFaster) {
    GameObject& leader = GameObject::Create("Seal");
    Shark& shark = leader.AddComponent<Shark>();
    shark.Size = 2;
    GameObject& baby = GameObject::Create("SealBaby");
    FollowTarget& follow = baby.AddComponent<FollowTarget>();
    follow.Target = &shark;
    follow.AutoScale = true;
    follow.ScaleFactor = 0.5f;
    // ln(101) is about 4.615 and a twentieth of it 0.231, which gives a boost of about 1.231.
    EXPECT_NEAR(follow.Boost(10), std::log(101.0f) / 20 + 1, 1e-6f);
    EXPECT_NEAR(follow.Boost(10), 1.23f, 0.01f);

    baby.transform().SetPosition({0, 0, -10});  // behind, already facing the leader
    World::Current().RunStarts();
    Frames(1);
    // The gap to the leader at the origin is 10, so one frame moves the follower 1.231 / 60, about
    // 0.0205 units, to z = -9.9795.
    EXPECT_NEAR(baby.transform().position().z, -10 + follow.Boost(10) / 60.0f, 1e-4f);
    EXPECT_EQ(baby.transform().localScale, float3(1));  // the target's size × 0.5
}

TEST_F(SharkPartsTest, EveryEntryOfThePlayerIntoACreatureCounts) {
    GameObject& ray = GameObject::Create("Stingray");
    ray.AddComponent<SphereCollider>(5.0f);
    ray.AddComponent<Creature>().Type = CreatureType::Stingray;
    GameObject& player = GameObject::Create("Player");
    player.AddComponent<Rigidbody>();
    player.AddComponent<SphereCollider>(2.0f);
    player.AddComponent<Shark>().AI = false;
    GameObject& hunter = GameObject::Create("Hunter");
    hunter.AddComponent<Rigidbody>();
    hunter.AddComponent<SphereCollider>(2.0f);
    hunter.AddComponent<Shark>();  // AI: does not count
    // At distance 2 the hunter lies within the ray's reach of 5 + 2 = 7 units, so counting AI
    // sharks would push the total past 2.
    hunter.transform().SetPosition({0, 0, 2});
    player.transform().SetPosition({100, 0, 0});
    Frames(1);

    // At x = 3 the player overlaps the ray, and at x = 100 it is clear again. Each round is
    // therefore a fresh entry, and two rounds must give 2.
    for (int entry = 0; entry < 2; ++entry) {
        player.transform().SetPosition({3, 0, 0});
        Frames(2);
        player.transform().SetPosition({100, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(GameMissions::Value("stingray"), 2);
    EXPECT_EQ(CreatureCounter(CreatureType::Buterfly), "buterfly");
}

TEST_F(SharkPartsTest, TheSubmarinePassesOnlyAfterItsLevel) {
    struct Case {
        int level;
        bool shows;
    };
    for (const Case c : {Case{0, false}, Case{8, false}, Case{9, true}}) {
        // Each level starts from an empty game, which also means the tween step has to be
        // registered again.
        test::ResetGame();
        Engine::Phases().Add(FramePhase::Tweens, "tweens", StepOrder::Normal,
                             [](const FrameStep& s) { Tweens::Update(s.dt, s.unscaledDt); });
        GameOptions::SetMission(c.level);
        GameObject& sub = GameObject::Create("Submarine");
        GameObject::Create("Sprite", &sub.transform()).AddComponent<SpriteRenderer>().color = Color(1, 0, 0, 1);
        Submarine& submarine = sub.AddComponent<Submarine>();
        Frames(2);
        EXPECT_EQ(sub.activeSelf(), c.shows) << "level " << c.level;
        // 362 frames in all, about six seconds.
        Frames(60 * 6);                                                           // past the 5 s pause
        // Both sides are booleans, so on the levels without a submarine spawnTime() must also stay
        // at 1000 or below.
        EXPECT_EQ(submarine.spawnTime() > 1000, c.shows) << "level " << c.level;  // on its way across
        if (c.shows) {
            EXPECT_GT(glm::length(sub.transform().localPosition), 700.0f);
        }
    }
}

TEST_F(SharkPartsTest, NoTwoSharksShareASkinOnABossLevel) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    Shark& first = a.AddComponent<Shark>();
    Shark& second = b.AddComponent<Shark>();
    first.SetSharkSkin("shark");
    second.SetSharkSkin("shark");
    GameOptions::SetMission(3);
    EXPECT_TRUE(first.SameSkin(second));
    // The expectation is read from LevelIsBoss(), so equal skins count on an ordinary level and do
    // not on a boss level, whichever levels those are.
    EXPECT_EQ(first.SameSkinAndNotABoss(second), !GameOptions::LevelIsBoss());
    GameOptions::SetMission(9);  // the tenth level is a boss level
    EXPECT_EQ(first.SameSkinAndNotABoss(second), !GameOptions::LevelIsBoss());
}

}  // namespace
}  // namespace shoal
