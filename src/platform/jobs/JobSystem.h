#pragma once

#include <cstdint>
#include <functional>

namespace shoal::jobs {

// The worker pool every parallel system shares (a small pool of our own, see JobSystem.cpp). Calls block until done, so
// a sequence of calls is a sequence of phases: nothing of a later call starts before an earlier one has finished. Call
// from the main thread; a body must not call back into the pool.

// 0 = one thread per hardware core (at most 256). Takes effect for the next call. Results of the game's systems
// do not depend on this number.
void SetThreadCount(int threads);
int ThreadCount();

// Index of the calling thread inside the pool, in [0, ThreadCount()); the main thread is 0 when it
// is not running a body of the pool.
int ThreadIndex();

// Runs body(begin, end) over [first, last) in batches of at most `batch` indices (at least 1).
// Batches run concurrently and in no fixed order; each index is in exactly one batch.
using RangeBody = std::function<void(int64_t begin, int64_t end)>;
void ParallelFor(int64_t first, int64_t last, int64_t batch, const RangeBody& body);

}  // namespace shoal::jobs
