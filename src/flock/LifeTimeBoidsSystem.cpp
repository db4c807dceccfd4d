/*
 * Counts down the remaining life of leaving fish, using it as their opacity, and records a destroy
 * when it runs out. Chunks are handled in parallel, so entities are removed later, when the
 * barrier plays back.
 */
#include "flock/LifeTimeBoidsSystem.h"

#include <algorithm>

#include "flock/BoidComponents.h"
#include "platform/ecs/ParallelForEachChunk.h"
#include "render/SpriteComponents.h"

namespace shoal {

LifeTimeBoidsSystem::LifeTimeBoidsSystem(ecs::EntityManager& entities)
    : _query(entities.Query<Sprite_Data, BoidLifetime, BoidGroup>()) {}

void LifeTimeBoidsSystem::Update(float deltaTime, ecs::CommandBufferSystem& barrier) {
    const auto chunks = _query.Chunks();
    if (chunks.empty()) return;
    ecs::EntityCommandBuffer& commands = barrier.CreateCommandBuffer();
    // Life falls at half speed: the 1 given by RemoveGroupSystem lasts two seconds, and after one
    // second opacity is 0.5.
    const float step = deltaTime * 0.5f;
    ecs::ParallelForEachChunk(chunks, [&](const ecs::ChunkView& c) {
        Sprite_Data* sprite = c.Column<Sprite_Data>();
        BoidLifetime* life = c.Column<BoidLifetime>();
        for (int r = 0; r < c.Count(); ++r) {
            life[r].life -= step;
            if (life[r].life > 0) {
                sprite[r].color.w = std::min(life[r].life, 1.0f);
            } else {
                commands.DestroyEntity(c.BaseIndex() + r, c.EntityAt(r));
            }
        }
    });
}

}  // namespace shoal
