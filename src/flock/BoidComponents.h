#pragma once

#include <cstdint>

#include "flock/FishKind.h"
#include "platform/Math.h"
#include "platform/ecs/Entity.h"

namespace shoal {

// Flock set of a fish. Shared: fish are grouped by it and each non-default value is simulated on its
// own; the default 0 is never simulated. The game's fish carry 42.
struct Boid {
    static constexpr bool kShared = true;
    int32_t test = 0;
    bool operator==(const Boid&) const = default;
};

// Per-fish school data.
struct BoidGroup {
    int32_t group = 0;   // school id
    int32_t type = 0;    // fish kind (FishKind), part of the cell key
    int32_t name = 0;    // name id of the kind
    int32_t target = 0;  // mission kind when the fish was made
    float speed = 0;     // multiplies the global move speed
    float centerX = 0;
    float centerZ = 0;
    float centerArea = 0;  // scales the home sphere
};

// Tags of the scene objects mirrored into the store.
struct BoidTarget {};
struct BoidObstacle {};

// Seconds of fade-out left; its presence marks a fish as leaving.
struct BoidLifetime {
    float life = 0;
};

// Seconds left before a non-fish entity is destroyed.
struct Lifetime {
    float value = 0;
};

// A one-shot spawner. Values compare (and hash) by count alone, so spawners of different templates
// but the same count share a group.
struct SpawnRandomInSphere {
    static constexpr bool kShared = true;
    ecs::Entity prefab{};  // the template entity copied
    float radius = 0;
    int32_t count = 0;
    bool operator==(const SpawnRandomInSphere& other) const { return count == other.count; }
    int32_t GetHashCode() const { return count; }
};

struct SpawnProjectile {
    float3 initialDirection{0, 0, 0};
    float speed = 0;
};

// Records the flocking jobs pass out to the main thread.
struct BoidKilled {
    int32_t group = 0;
    int32_t type = 0;
    float3 pos{0, 0, 0};
};

struct MaxBoids {
    int32_t num = 0;
    float3 pos{0, 0, 0};
    float3 opos{0, 0, 0};
};

struct ClosestPosition {
    int32_t nearestPositionIndex = -1;
    float sqDistanceToNearest = 0;
};

}  // namespace shoal
