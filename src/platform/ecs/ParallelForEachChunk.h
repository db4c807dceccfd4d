#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "platform/ecs/EntityQuery.h"
#include "platform/jobs/JobSystem.h"

namespace shoal::ecs {

// Runs f(chunk) or f(chunk, k), k being the chunk's place in `chunks`, for every chunk on the jobs pool, one
// chunk per batch. A body writes only its own chunk's rows (and per-index structures such as command buffers
// and parallel queues); chunks run in no fixed order. Main thread, like ParallelFor.
template <typename F>
void ParallelForEachChunk(std::span<const ChunkView> chunks, F&& f) {
    jobs::ParallelFor(0, static_cast<int64_t>(chunks.size()), 1, [&](int64_t first, int64_t last) {
        for (auto k = static_cast<size_t>(first); k < static_cast<size_t>(last); ++k) {
            if constexpr (std::is_invocable_v<F&, const ChunkView&, size_t>) {
                f(chunks[k], k);
            } else {
                f(chunks[k]);
            }
        }
    });
}

}  // namespace shoal::ecs
