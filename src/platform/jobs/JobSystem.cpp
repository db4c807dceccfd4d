#include "platform/jobs/JobSystem.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shoal::jobs {
namespace {

constexpr int kMaxPoolThreads = 256;

// Spin-wait hint: lets the sibling hardware thread run and saves power, without giving the core away.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// A small fork-join pool: ThreadCount() - 1 workers plus the calling thread. A ParallelFor publishes
// one job; every thread that joins it takes batches from a shared counter until none are left.
//
// The caller does not wait for workers that never joined: once it has run out of batches it closes the
// job and waits only for those inside. On a busy machine a worker may be off its core for a whole time
// slice; the job then simply runs without it instead of waiting for it to come back.
//
// A step issues several jobs back to back, so workers spin (with the pause hint, not by yielding: a
// yield hands the core to another process) for a moment between jobs, and only then sleep. The caller
// wakes sleepers only when there are some.
class Pool {
public:
    ~Pool() { Resize(1); }

    int Threads() const { return _threads; }

    void Resize(int threads) {
        if (threads == _threads) return;
        _quit = true;
        Publish();
        for (auto& w : _workers) w.join();
        _workers.clear();
        _quit = false;
        _threads = threads;
        // Workers start from the current generation: a job published before they first look is still theirs.
        const uint64_t start = _state.load() >> 32;
        for (int i = 1; i < threads; ++i) _workers.emplace_back([this, i, start] { WorkerLoop(i, start); });
    }

    void Run(int64_t first, int64_t last, int64_t batch, const RangeBody& body) {
        // No worker is inside a job here, and none can join the closed previous one: the fields are ours.
        _body = &body;
        _batch = batch;
        // One stretch of whole batches per thread, in thread order: each thread starts on its own, so
        // consecutive jobs over the same range find their rows in the same core's cache, then helps
        // with the others' (and takes over those of workers that never came).
        const int64_t batches = (last - first + batch - 1) / batch;
        _segmentCount = std::min<int64_t>(_threads, batches);
        for (int64_t t = 0; t < _segmentCount; ++t) {
            _segments[t].next.store(first + batches * t / _segmentCount * batch, std::memory_order_relaxed);
            _segments[t].end = std::min(last, first + batches * (t + 1) / _segmentCount * batch);
        }
        Publish();
        Work(0);
        // No batches left: let nobody else in, then wait for those still running theirs.
        _state.fetch_or(kClosed, std::memory_order_acq_rel);
        for (int spins = 0; (_state.load(std::memory_order_acquire) & kActiveMask) != 0; ++spins) {
            if (spins < 4096) {
                CpuRelax();
            } else {
                std::this_thread::yield();
            }
        }
        _body = nullptr;
    }

    static thread_local int t_index;

private:
    // _state: generation of the current job (high half), closed flag, number of workers inside it.
    static constexpr uint64_t kClosed = uint64_t{1} << 31;
    static constexpr uint64_t kActiveMask = kClosed - 1;

    // A new, open job with nobody inside. Sequentially consistent, paired with the sleeper count in
    // WorkerLoop: either the worker sees the new generation or this thread sees it asleep and wakes it.
    void Publish() {
        const uint64_t generation = (_state.load() >> 32) + 1;
        _state.store(generation << 32);
        if (_sleepers.load() > 0) {
            std::lock_guard lock(_mutex);
            _wake.notify_all();
        }
    }

    void Work(int self) {
        for (int64_t k = 0; k < _segmentCount; ++k) {
            Segment& segment = _segments[(self + k) % _segmentCount];
            for (;;) {
                const int64_t b = segment.next.fetch_add(_batch, std::memory_order_relaxed);
                if (b >= segment.end) break;
                (*_body)(b, std::min(segment.end, b + _batch));
            }
        }
    }

    void WorkerLoop(int index, uint64_t seen) {
        t_index = index;
        for (;;) {
            uint64_t state = WaitForGeneration(seen);
            seen = state >> 32;
            if (_quit) return;
            // Join unless the job is closed already (or replaced: then look again).
            bool joined = false;
            while (!(state & kClosed) && (state >> 32) == seen) {
                if (_state.compare_exchange_weak(state, state + 1, std::memory_order_acquire,
                                                 std::memory_order_acquire)) {
                    joined = true;
                    break;
                }
            }
            if (!joined) continue;
            Work(index);
            _state.fetch_sub(1, std::memory_order_release);
        }
    }

    // Spins for a while, then sleeps, until a generation other than `seen` is published.
    uint64_t WaitForGeneration(uint64_t seen) {
        const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
        for (int spins = 0;; ++spins) {
            const uint64_t state = _state.load(std::memory_order_acquire);
            if ((state >> 32) != seen) return state;
            CpuRelax();
            if ((spins & 255) == 255 && std::chrono::steady_clock::now() > spinUntil) break;
        }
        std::unique_lock lock(_mutex);
        _sleepers.fetch_add(1);
        _wake.wait(lock, [&] { return (_state.load() >> 32) != seen; });
        _sleepers.fetch_sub(1);
        return _state.load(std::memory_order_acquire);
    }

    int _threads = 1;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::atomic<uint64_t> _state{0};
    std::atomic<int> _sleepers{0};
    std::atomic<bool> _quit{false};
    struct alignas(64) Segment {
        std::atomic<int64_t> next{0};
        int64_t end = 0;
    };

    const RangeBody* _body = nullptr;
    int64_t _batch = 1;
    int64_t _segmentCount = 0;
    std::vector<Segment> _segments = std::vector<Segment>(kMaxPoolThreads);
};

thread_local int Pool::t_index = 0;

int g_requested = 0;
// The measured default, 0 until first needed. Workers read ThreadCount() too, hence atomic.
std::atomic<int> g_default{0};

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// A whole text (but for surrounding blanks) that is a decimal number; false for anything else.
bool ParseCount(std::string_view text, int64_t& value) {
    text = Trim(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// SHOAL_THREADS=N sets the default without a command line: the test runner gives the game's own
// tests one thread each, so that tests side by side do not spin workers against each other.
int ThreadsFromEnvironment() {
    const char* text = std::getenv("SHOAL_THREADS");
    int64_t threads = 0;
    if (text == nullptr || !ParseCount(text, threads) || threads <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(threads, kMaxPoolThreads));
}

int DefaultThreads() {
    int threads = g_default.load(std::memory_order_relaxed);
    if (threads == 0) {
        threads = ThreadsFromEnvironment();
        if (threads == 0) threads = detail::AvailableCpus();
        g_default.store(threads, std::memory_order_relaxed);
    }
    return threads;
}

int CpusFromQuota(int64_t quota, int64_t period) {
    if (quota <= 0 || period <= 0) return 0;
    const int64_t cpus = quota / period + (quota % period != 0);  // rounded up, without overflow
    return static_cast<int>(std::min<int64_t>(cpus, kMaxPoolThreads));
}

// The start of a small kernel file (these hold a line or a few); empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return text;
    char buffer[4096];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    text.assign(buffer, n);
    return text;
}

// The cgroup path of this process for a v1 controller ("cpu"), or for v2 when controller is empty.
bool CgroupPath(std::string_view list, std::string_view controller, std::string& path) {
    while (!list.empty()) {
        const size_t eol = list.find('\n');
        const std::string_view line = list.substr(0, eol);
        list = eol == std::string_view::npos ? std::string_view() : list.substr(eol + 1);
        // "id:controllers:path"
        const size_t a = line.find(':');
        const size_t b = a == std::string_view::npos ? a : line.find(':', a + 1);
        if (b == std::string_view::npos) continue;
        std::string_view names = line.substr(a + 1, b - a - 1);
        bool match = controller.empty() ? names.empty() : false;
        while (!controller.empty() && !names.empty()) {
            const size_t comma = names.find(',');
            if (names.substr(0, comma) == controller) match = true;
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
        if (!match) continue;
        path = std::string(line.substr(b + 1));
        return true;
    }
    return false;
}

// Smallest quota over the cgroup at `path` (under `root`) and its parents; 0 when none sets one.
template <typename QuotaAt>
int CgroupLimit(const std::string& root, std::string path, QuotaAt quotaAt) {
    int limit = 0;
    for (int depth = 0; depth < 64; ++depth) {
        const int cpus = quotaAt(root + path);
        if (cpus > 0) limit = limit == 0 ? cpus : std::min(limit, cpus);
        if (path.empty() || path == "/") break;
        const size_t slash = path.find_last_of('/');
        path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
    }
    return limit;
}

int CgroupCpus() {
    const std::string list = ReadSmallFile("/proc/self/cgroup");
    std::string path;
    int limit = 0;
    if (CgroupPath(list, "", path)) {
        limit = CgroupLimit("/sys/fs/cgroup", path, [](const std::string& dir) {
            return detail::CpusFromCpuMax(ReadSmallFile(dir + "/cpu.max"));
        });
    }
    if (limit == 0 && CgroupPath(list, "cpu", path)) {
        for (const char* root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
            limit = CgroupLimit(root, path, [](const std::string& dir) {
                return detail::CpusFromCfsQuota(ReadSmallFile(dir + "/cpu.cfs_quota_us"),
                                                ReadSmallFile(dir + "/cpu.cfs_period_us"));
            });
            if (limit > 0) break;
        }
    }
    return limit;
}

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

namespace detail {

int CpusFromCpuMax(std::string_view text) {
    text = Trim(text);
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) return 0;
    int64_t quota = 0, period = 0;
    if (!ParseCount(text.substr(0, space), quota) || !ParseCount(text.substr(space + 1), period)) return 0;
    return CpusFromQuota(quota, period);
}

int CpusFromCfsQuota(std::string_view quota, std::string_view period) {
    int64_t q = 0, p = 0;
    if (!ParseCount(quota, q) || !ParseCount(period, p)) return 0;
    return CpusFromQuota(q, p);
}

int AvailableCpus() {
    int cpus = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) cpus = CPU_COUNT(&mask);
    const int quota = CgroupCpus();
    if (quota > 0) cpus = std::min(cpus, quota);
    return std::max(1, cpus);
}

}  // namespace detail

void SetThreadCount(int threads) {
    g_requested = std::max(0, threads);
    if (g_requested == 0) g_default.store(0, std::memory_order_relaxed);
}

int ThreadCount() {
    return std::min(kMaxPoolThreads, g_requested > 0 ? g_requested : DefaultThreads());
}

int ThreadIndex() {
    return Pool::t_index;
}

void ParallelFor(int64_t first, int64_t last, int64_t batch, const RangeBody& body) {
    if (last <= first) return;
    batch = std::max<int64_t>(1, batch);
    const int threads = ThreadCount();
    if (last - first <= batch || threads == 1) {
        // Small ranges and the one-thread pool run inline: no hand-off cost, same batches.
        for (int64_t b = first; b < last; b += batch) body(b, std::min(last, b + batch));
        return;
    }
    Pool& p = pool();
    p.Resize(threads);
    p.Run(first, last, batch, body);
}

}  // namespace shoal::jobs
