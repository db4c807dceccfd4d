#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/ecs/EntityManager.h"

namespace shoal {

// Fires each sphere spawner once: copies its template `count` times around the origin and removes the
// spawner component. Main thread.
class SpawnRandomInSphereSystem {
public:
    explicit SpawnRandomInSphereSystem(ecs::EntityManager& entities);

    void Update();

    // Atlas rectangle of a sprite by name; the whole texture until the atlas is wired in.
    std::function<float4(const std::string&)> SpriteUv = [](const std::string&) { return float4(1, 1, 0, 0); };

private:
    float NextFloat();

    ecs::EntityManager& _entities;
    ecs::EntityQuery _query;
    uint32_t _random = 0x2545F491u;  // fixed seed: the same spawn every run
};

}  // namespace shoal
