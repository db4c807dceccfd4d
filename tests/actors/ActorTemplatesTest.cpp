/*
 * Builds prefabs by path through CResources::Instantiate and inspects the objects that come back.
 * The fixture resets the game and then registers the actor and skin templates before each test, so
 * the paths resolve without a scene. Two tests look only at the components of fresh objects; the
 * effect test also steps frames to watch a burst end.
 */
#include "actors/ActorTemplates.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "actors/Creature.h"
#include "actors/MoveToRandom.h"
#include "actors/SkinModels.h"
#include "missions/GameMissions.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "progression/CResources.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"
#include "render/TailMotion.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

class ActorTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        ActorTemplates::Register();
        SkinModels::Register();
    }
    void TearDown() override { test::ResetGame(); }
    HeadlessBackend backend;
};

// Every creature counts for a goal, and every creature goal has its creature (the mobula the "manta"
// goal asks for is the squid's model): no day may ask for what the sea never holds.
TEST_F(ActorTemplatesTest, EveryCreatureRoamsWithABodyAndATriggerAndCountsForItsGoal) {
    struct Case {
        const char* path;
        // A string_view, so the comparison below is by text and not by pointer.
        std::string_view counter;
    };
    // Collects the counters seen, so that the last loop can check the other direction, from goal
    // to creature.
    std::set<std::string_view> counted;
    for (const Case c : {Case{"Prefab/Stingray", "stingray"}, Case{"Prefab/Turtle0", "turtle"},
                         Case{"Prefab/Squid0", "manta"}, Case{"Prefab/Orca", "orca"}, Case{"Prefab/Whale", "whale"},
                         Case{"Prefab/Buterfly", "buterfly"}, Case{"Prefab/Jelly", "jelly"}}) {
        GameObject* creature = CResources::Instantiate(c.path);
        // Stops the whole test, later cases included, because the next lines dereference the
        // pointer.
        ASSERT_NE(creature, nullptr) << c.path;
        // The sprite may sit on a child, but the collider, the movement and the Creature must be
        // on the root itself.
        EXPECT_NE(creature->GetComponentInChildren<SpriteRenderer>(), nullptr) << c.path;
        EXPECT_NE(creature->GetComponent<SphereCollider>(), nullptr) << c.path;
        EXPECT_NE(creature->GetComponent<MoveToRandom>(), nullptr) << c.path;
        const Creature* counts = creature->GetComponent<Creature>();
        ASSERT_NE(counts, nullptr) << c.path;
        EXPECT_EQ(CreatureCounter(counts->Type), c.counter) << c.path;
        counted.insert(CreatureCounter(counts->Type));
    }
    // A goal passes only if a row above produced it: "manta" does through Prefab/Squid0, while a
    // new goal without a row fails here.
    for (std::string_view goal : GameMissions::CreatureCounters) EXPECT_TRUE(counted.count(goal)) << goal;
}

TEST_F(ActorTemplatesTest, EverySkinModelHasItsPartsFromTheActorsAtlas) {
    for (std::string_view id : SkinModels::Ids()) {
        GameObject* model = CResources::Instantiate("Prefab/fishes/" + std::string(id));
        ASSERT_NE(model, nullptr) << id;
        const SpriteRenderer* body = model->GetComponentInChildren<SpriteRenderer>();
        ASSERT_NE(body, nullptr) << id;
        EXPECT_EQ(body->sheet, SpriteRenderer::Sheet::Actors) << id;
        EXPECT_NE(model->GetComponentInChildren<TailMotion>(), nullptr) << id;
    }
}

TEST_F(ActorTemplatesTest, AnEffectBurstsAndThenGoes) {
    GameObject* fx = CResources::Instantiate(ActorTemplates::kBonusEffect, float3(0));
    ASSERT_NE(fx, nullptr);
    test::StepFrames(backend, 2);
    EXPECT_GT(fx->GetComponent<ParticleSystem>()->particleCount(), 0);
    test::StepFrames(backend, 100);
    // Asks the world instead of fx, which may point to a destroyed object after these 102 frames.
    EXPECT_EQ(World::FindObjectOfType<ParticleSystem>(true), nullptr);
}

}  // namespace
}  // namespace shoal
