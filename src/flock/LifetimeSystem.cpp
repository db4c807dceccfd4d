#include "flock/LifetimeSystem.h"

#include "flock/BoidComponents.h"
#include "platform/jobs/JobSystem.h"

namespace shoal {

LifetimeSystem::LifetimeSystem(ecs::EntityManager& entities) : _query(entities.Query<Lifetime>()) {}

void LifetimeSystem::Update(float deltaTime, ecs::CommandBufferSystem& barrier) {
    const auto chunks = _query.Chunks();
    if (chunks.empty()) return;
    ecs::EntityCommandBuffer& commands = barrier.CreateCommandBuffer();
    jobs::ParallelFor(0, static_cast<int64_t>(chunks.size()), 1, [&](int64_t c0, int64_t c1) {
        for (int64_t ci = c0; ci < c1; ++ci) {
            const ecs::ChunkView& c = chunks[static_cast<size_t>(ci)];
            Lifetime* life = c.Column<Lifetime>();
            for (int r = 0; r < c.Count(); ++r) {
                life[r].value -= deltaTime;
                if (!(life[r].value > 0)) commands.DestroyEntity(c.BaseIndex() + r, c.EntityAt(r));
            }
        }
    });
}

}  // namespace shoal
