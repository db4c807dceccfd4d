/*
 * Subtracts the frame time from each Lifetime in parallel and leaves the actual destroying to the
 * barrier's playback.
 */
#include "flock/LifetimeSystem.h"

#include "flock/BoidComponents.h"
#include "platform/ecs/ParallelForEachChunk.h"

namespace shoal {

LifetimeSystem::LifetimeSystem(ecs::EntityManager& entities) : _query(entities.Query<Lifetime>()) {}

void LifetimeSystem::Update(float deltaTime, ecs::CommandBufferSystem& barrier) {
    const auto chunks = _query.Chunks();
    if (chunks.empty()) return;
    ecs::EntityCommandBuffer& commands = barrier.CreateCommandBuffer();
    ecs::ParallelForEachChunk(chunks, [&](const ecs::ChunkView& c) {
        Lifetime* life = c.Column<Lifetime>();
        for (int r = 0; r < c.Count(); ++r) {
            life[r].value -= deltaTime;
            // Written as a negated comparison so that a NaN lifetime also ends the entity instead
            // of keeping it forever.
            if (!(life[r].value > 0)) commands.DestroyEntity(c.BaseIndex() + r, c.EntityAt(r));
        }
    });
}

}  // namespace shoal
