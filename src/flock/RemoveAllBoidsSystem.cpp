#include "flock/RemoveAllBoidsSystem.h"

#include "flock/BoidComponents.h"
#include "platform/jobs/JobSystem.h"

namespace shoal {

RemoveAllBoidsSystem::RemoveAllBoidsSystem(ecs::EntityManager& entities) : _query(entities.Query<BoidGroup>()) {}

void RemoveAllBoidsSystem::Update(ecs::CommandBufferSystem& barrier) {
    const auto chunks = _query.Chunks();
    if (chunks.empty()) return;
    ecs::EntityCommandBuffer& commands = barrier.CreateCommandBuffer();
    jobs::ParallelFor(0, static_cast<int64_t>(chunks.size()), 1, [&](int64_t c0, int64_t c1) {
        for (int64_t ci = c0; ci < c1; ++ci) {
            const ecs::ChunkView& c = chunks[static_cast<size_t>(ci)];
            for (int r = 0; r < c.Count(); ++r) commands.DestroyEntity(c.BaseIndex() + r, c.EntityAt(r));
        }
    });
}

}  // namespace shoal
