#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace shoal::jobs {

// The worker pool every parallel system shares (a small pool of our own, see JobSystem.cpp). Calls block until done, so
// a sequence of calls is a sequence of phases: nothing of a later call starts before an earlier one has finished. Call
// from the main thread; a body must not call back into the pool.

// 0 = one thread per core this process may run on (at most 256): the cores of its affinity mask, fewer when a
// cgroup CPU quota allows less. That is measured at the first use and again at every SetThreadCount(0). Takes
// effect for the next call. Results of the game's systems do not depend on this number.
void SetThreadCount(int threads);
int ThreadCount();

// Index of the calling thread inside the pool, in [0, ThreadCount()); the main thread is 0 when it
// is not running a body of the pool.
int ThreadIndex();

// Runs body(begin, end) over [first, last) in batches of at most `batch` indices (at least 1).
// Batches run concurrently and in no fixed order; each index is in exactly one batch.
using RangeBody = std::function<void(int64_t begin, int64_t end)>;
void ParallelFor(int64_t first, int64_t last, int64_t batch, const RangeBody& body);

namespace detail {
// Cores a cgroup v2 cpu.max text ("quota period", or "max period") allows, rounded up; 0 when it sets no limit
// or does not parse.
int CpusFromCpuMax(std::string_view text);
// The same for cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us texts (a quota of -1 is no limit).
int CpusFromCfsQuota(std::string_view quota, std::string_view period);
// Cores of the affinity mask, capped by the cgroup quotas of this process's cgroup and its parents; at least 1.
int AvailableCpus();
}  // namespace detail

}  // namespace shoal::jobs
