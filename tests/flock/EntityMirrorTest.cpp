/*
 * Checks that a scene object with a mirror and an obstacle proxy appears in the flock's store as
 * an obstacle at its own position, and drops out of the count while the mirror is off.
 */
#include "flock/EntityMirror.h"

#include <gtest/gtest.h>

#include "FlockFixture.h"
#include "flock/BoidProxies.h"
#include "flock/BoidTargetBehaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace shoal {
namespace {

using testing::FlockFixture;

class EntityMirrorTest : public FlockFixture {
protected:
    void TearDown() override {
        // The scene goes first, while the flock world that holds the mirrored entities still
        // exists.
        World::Reset();
        FlockFixture::TearDown();
    }
};

TEST_F(EntityMirrorTest, SceneObjectBecomesAnObstacleUntilSwitchedOff) {
    GameObject& shark = GameObject::Create("shark");
    auto& mirror = shark.AddComponent<EntityMirror>();
    shark.AddComponent<BoidObstacleProxy>();
    World::Current().RunStarts();
    // Moved after the start, so the position check shows the entity following the object.
    shark.transform().SetPosition({5, 0, 7});
    Step();
    EXPECT_EQ(BoidSystem::NrOfObstacles, 1);
    const auto* l = world->Entities().TryGetComponent<ecs::LocalToWorld>(mirror.MirrorEntity());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Position, float3(5, 0, 7));
    AddFish({300, 0, 0});  // the flock runs only with fish
    mirror.SetMirrorActive(false);
    Step();
    EXPECT_EQ(BoidSystem::NrOfObstacles, 0);
    mirror.SetMirrorActive(true);
    Step();
    EXPECT_EQ(BoidSystem::NrOfObstacles, 1);
}

}  // namespace
}  // namespace shoal
