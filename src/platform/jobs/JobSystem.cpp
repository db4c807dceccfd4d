#include "platform/jobs/JobSystem.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <memory>

namespace shoal::jobs {
namespace {

struct Pool {
    int requested = 0;
    int threads = 0;
    std::unique_ptr<tbb::task_arena> arena;
};

Pool& pool() {
    static Pool p;
    return p;
}

int HardwareThreads() { return std::max(1, tbb::info::default_concurrency()); }

tbb::task_arena& Arena() {
    Pool& p = pool();
    const int want = p.requested > 0 ? p.requested : HardwareThreads();
    if (!p.arena || p.threads != want) {
        p.arena = std::make_unique<tbb::task_arena>(want);
        p.arena->initialize();
        p.threads = want;
    }
    return *p.arena;
}

}  // namespace

void SetThreadCount(int threads) { pool().requested = std::max(0, threads); }

int ThreadCount() {
    Pool& p = pool();
    return p.requested > 0 ? p.requested : HardwareThreads();
}

int ThreadIndex() {
    const int index = tbb::this_task_arena::current_thread_index();
    // Outside any arena TBB answers task_arena::not_initialized (negative): that is the main thread.
    return index < 0 ? 0 : index;
}

void ParallelFor(int64_t first, int64_t last, int64_t batch, const RangeBody& body) {
    if (last <= first) return;
    batch = std::max<int64_t>(1, batch);
    if (last - first <= batch || ThreadCount() == 1) {
        // Small ranges and the one-thread pool run inline: no hand-off cost, same batches' results.
        for (int64_t b = first; b < last; b += batch) body(b, std::min(last, b + batch));
        return;
    }
    Arena().execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int64_t>(first, last, static_cast<size_t>(batch)),
            [&](const tbb::blocked_range<int64_t>& r) { body(r.begin(), r.end()); }, tbb::simple_partitioner());
    });
}

}  // namespace shoal::jobs
