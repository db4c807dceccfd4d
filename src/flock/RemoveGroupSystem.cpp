/*
 * Marks the fish of given schools as leaving by adding BoidLifetime directly to the store;
 * LifeTimeBoidsSystem then fades and destroys them. The query skips fish that already have the
 * component, so a repeated call does not restart their fade.
 */
#include "flock/RemoveGroupSystem.h"

#include <algorithm>
#include <vector>

#include "flock/BoidComponents.h"

namespace shoal {

RemoveGroupSystem::RemoveGroupSystem(ecs::EntityManager& entities)
    : _entities(entities), _query(entities.Query<BoidGroup>().Without<BoidLifetime>()) {}

void RemoveGroupSystem::RemoveGroup(int32_t group) {
    // The span refers to the local parameter, which outlives the call.
    RemoveGroups(std::span<const int32_t>(&group, 1));
}

void RemoveGroupSystem::RemoveGroups(std::span<const int32_t> groups) {
    if (groups.empty()) return;
    // Collect first: adding the component moves the fish out of the chunks being read.
    std::vector<ecs::Entity> leaving;
    _query.ForEachChunk([&](const ecs::ChunkView& c) {
        const BoidGroup* g = c.Column<BoidGroup>();
        for (int r = 0; r < c.Count(); ++r) {
            if (std::find(groups.begin(), groups.end(), g[r].group) != groups.end()) leaving.push_back(c.EntityAt(r));
        }
    });
    for (const ecs::Entity e : leaving) _entities.AddComponent(e, BoidLifetime{1});
}

}  // namespace shoal
