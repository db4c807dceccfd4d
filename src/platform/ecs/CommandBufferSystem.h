#pragma once

#include <deque>

#include "platform/ecs/EntityCommandBuffer.h"

namespace shoal::ecs {

class EntityManager;

// The end-of-simulation barrier: systems take a fresh command buffer from it during the step, and the
// frame plays them all back, in the order they were taken, once the step's jobs are done.
class CommandBufferSystem {
public:
    // Valid until the next Playback.
    EntityCommandBuffer& CreateCommandBuffer() { return _buffers.emplace_back(); }
    void Playback(EntityManager& manager);
    size_t PendingBuffers() const { return _buffers.size(); }

private:
    std::deque<EntityCommandBuffer> _buffers;
};

}  // namespace shoal::ecs
