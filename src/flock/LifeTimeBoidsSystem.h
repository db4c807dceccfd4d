#pragma once

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityManager.h"

namespace shoal {

// Fades out leaving fish (those with BoidLifetime) and destroys them when their time is up.
class LifeTimeBoidsSystem {
public:
    explicit LifeTimeBoidsSystem(ecs::EntityManager& entities);
    // deltaTime: the frame's seconds, not scaled by the flock's TimeScale.
    void Update(float deltaTime, ecs::CommandBufferSystem& barrier);

private:
    ecs::EntityQuery _query;
};

}  // namespace shoal
