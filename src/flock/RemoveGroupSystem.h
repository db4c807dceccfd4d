#pragma once

#include <cstdint>
#include <span>

#include "platform/ecs/EntityManager.h"

namespace shoal {

// Starts the fade-out of whole schools, at once, on the calling (main) thread.
class RemoveGroupSystem {
public:
    explicit RemoveGroupSystem(ecs::EntityManager& entities);

    // Every fish of the school that is not already leaving gets BoidLifetime{1}.
    void RemoveGroup(int32_t group);
    // The same for several schools; nothing for an empty list.
    void RemoveGroups(std::span<const int32_t> groups);
    void Update() {}

private:
    ecs::EntityManager& _entities;
    ecs::EntityQuery _query;
};

}  // namespace shoal
