#pragma once

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityManager.h"

namespace shoal {

// Counts down Lifetime and destroys the entity once it is not above 0.
class LifetimeSystem {
public:
    explicit LifetimeSystem(ecs::EntityManager& entities);
    void Update(float deltaTime, ecs::CommandBufferSystem& barrier);

private:
    ecs::EntityQuery _query;
};

}  // namespace shoal
