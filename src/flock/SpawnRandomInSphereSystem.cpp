/*
 * Turns each spawner entity into a number of prefab copies with random placement, once. Update
 * gathers the spawners, makes and dresses their copies directly in the store, then removes the
 * spawner component so the next step does not find them again.
 */
#include "flock/SpawnRandomInSphereSystem.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "platform/ecs/TransformComponents.h"
#include "render/SpriteComponents.h"

namespace shoal {

SpawnRandomInSphereSystem::SpawnRandomInSphereSystem(ecs::EntityManager& entities)
    : _entities(entities), _query(entities.Query<SpawnRandomInSphere, ecs::LocalToWorld>()) {}

// Xorshift generator: a state of 0 would stay 0 forever, so _random must start as something else.
// Dropping the low 8 bits leaves 24, which a float holds exactly, so the result cannot round up to
// 1.
float SpawnRandomInSphereSystem::NextFloat() {
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);  // [0, 1)
}

void SpawnRandomInSphereSystem::Update() {
    struct Spawner {
        ecs::Entity entity;
        SpawnRandomInSphere value;
    };
    // Copied out first, because creating entities and removing components below changes the chunks
    // the query reads.
    std::vector<Spawner> spawners;
    _query.ForEachChunk([&](const ecs::ChunkView& c) {
        for (int r = 0; r < c.Count(); ++r) spawners.push_back({c.EntityAt(r), c.Shared<SpawnRandomInSphere>()});
    });
    if (spawners.empty()) return;

    const float4 uv = SpriteUv("d_1");
    for (const Spawner& s : spawners) {
        for (int32_t k = 0; k < s.value.count; ++k) {
            const ecs::Entity copy = _entities.Instantiate(s.value.prefab);
            // A null copy ends this spawner's loop; the other spawners still run.
            if (copy.IsNull()) break;
            Sprite_Data sprite;
            sprite.uv = uv;
            sprite.material = 0;
            sprite.offsetX = -9;
            sprite.offsetY = 14;
            sprite.offsetZ = 0;
            sprite.color = float4(10, 10, 10, 10);
            sprite.scale = float3(0, 0, 0);
            _entities.AddComponent(copy, sprite);
            // Uniform rotation (Shoemake), then the translation in [0, 50) per axis.
            const float u1 = NextFloat(), u2 = NextFloat(), u3 = NextFloat();
            const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
            const float tau = 2 * std::numbers::pi_v<float>;
            const quaternion q(a * std::cos(tau * u2), a * std::sin(tau * u2), b * std::sin(tau * u3),
                               b * std::cos(tau * u3));
            const float3 t(NextFloat() * 50, NextFloat() * 50, NextFloat() * 50);
            _entities.AddComponent(copy, ecs::LocalToWorld::FromTRS(t, q, float3(100, 100, 100)));
        }
        BoidSystem::NrOfBoidsInitial += s.value.count;
        _entities.RemoveComponent<SpawnRandomInSphere>(s.entity);
    }
}

}  // namespace shoal
