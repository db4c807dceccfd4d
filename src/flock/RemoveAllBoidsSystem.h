#pragma once

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EntityManager.h"

namespace shoal {

// Destroys every fish at the next end-of-step playback. Only runs when called.
class RemoveAllBoidsSystem {
public:
    explicit RemoveAllBoidsSystem(ecs::EntityManager& entities);
    // Records a destroy for each fish that exists now; fish made later in the frame stay.
    void Update(ecs::CommandBufferSystem& barrier);

private:
    ecs::EntityQuery _query;
};

}  // namespace shoal
