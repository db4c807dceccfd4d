/*
 * Records a destroy for everything that has a BoidGroup, including fish already fading out, since
 * the query does not exclude BoidLifetime. The entities stay in the store until the barrier plays
 * the commands back.
 */
#include "flock/RemoveAllBoidsSystem.h"

#include "flock/BoidComponents.h"
#include "platform/ecs/ParallelForEachChunk.h"

namespace shoal {

RemoveAllBoidsSystem::RemoveAllBoidsSystem(ecs::EntityManager& entities) : _query(entities.Query<BoidGroup>()) {}

void RemoveAllBoidsSystem::Update(ecs::CommandBufferSystem& barrier) {
    const auto chunks = _query.Chunks();
    if (chunks.empty()) return;
    ecs::EntityCommandBuffer& commands = barrier.CreateCommandBuffer();
    ecs::ParallelForEachChunk(chunks, [&](const ecs::ChunkView& c) {
        for (int r = 0; r < c.Count(); ++r) commands.DestroyEntity(c.BaseIndex() + r, c.EntityAt(r));
    });
}

}  // namespace shoal
