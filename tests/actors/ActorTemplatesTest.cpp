/*
 * Makes prefabs by path through CResources and looks at the components they arrive with. The
 * fixture resets the game and registers both template sets before each test, so the paths can be
 * resolved without building a scene. Two tests inspect objects as they are made, with no frame
 * stepped; the last drives the headless backend to follow an effect from burst to removal.
 */
#include "actors/ActorTemplates.h"

#include <gtest/gtest.h>

#include "actors/Creature.h"
#include "actors/MoveToRandom.h"
#include "actors/SkinModels.h"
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

TEST_F(ActorTemplatesTest, EveryCreatureRoamsWithABodyAndATriggerAndTheRightOnesCount) {
    struct Case {
        const char* path;
        bool counts;
    };
    for (const Case c : {Case{"Prefab/Stingray", true}, Case{"Prefab/Turtle0", true}, Case{"Prefab/Squid0", false},
                         Case{"Prefab/Orca", true}, Case{"Prefab/Whale", true}, Case{"Prefab/Buterfly", true},
                         Case{"Prefab/Jelly", true}}) {
        GameObject* creature = CResources::Instantiate(c.path);
        // ASSERT leaves the whole test at the first null, because the checks below dereference the
        // pointer.
        ASSERT_NE(creature, nullptr) << c.path;
        EXPECT_NE(creature->GetComponentInChildren<SpriteRenderer>(), nullptr) << c.path;
        EXPECT_NE(creature->GetComponent<SphereCollider>(), nullptr) << c.path;
        EXPECT_NE(creature->GetComponent<MoveToRandom>(), nullptr) << c.path;
        // Comparing presence with the flag checks both directions: a Creature missing from the
        // turtle fails, and so does one added to the squid.
        EXPECT_EQ(creature->GetComponent<Creature>() != nullptr, c.counts) << c.path;
    }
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
    // By now the effect has been destroyed and fx dangles, so the check searches the world instead
    // of using the pointer.
    EXPECT_EQ(World::FindObjectOfType<ParticleSystem>(true), nullptr);
}

}  // namespace
}  // namespace shoal
