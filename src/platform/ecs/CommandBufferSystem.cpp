/*
 * Drains the pending buffers into the given manager.
 */
#include "platform/ecs/CommandBufferSystem.h"

namespace shoal::ecs {

void CommandBufferSystem::Playback(EntityManager& manager) {
    for (EntityCommandBuffer& buffer : _buffers) buffer.Playback(manager);
    // Buffers left here would be played again next call.
    _buffers.clear();
}

}  // namespace shoal::ecs
