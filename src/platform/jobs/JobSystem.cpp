#include "platform/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace shoal::jobs {
namespace {

// Spin-wait hint: lets the sibling hardware thread run and saves power, without giving the core away.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// A small fork-join pool: ThreadCount() - 1 workers plus the calling thread. A ParallelFor publishes
// one job; every thread takes batches from a shared counter until none are left. A step issues
// several jobs back to back, so workers spin (with the pause hint, not by yielding: on a busy machine
// a yield hands the core to another process for a whole time slice) for a moment between jobs, and
// only then sleep. The caller wakes sleepers only when there are some.
class Pool {
public:
    ~Pool() { Resize(1); }

    int Threads() const { return _threads; }

    void Resize(int threads) {
        if (threads == _threads) return;
        {
            std::lock_guard lock(_mutex);
            _quit = true;
            _generation.fetch_add(1);
        }
        _wake.notify_all();
        for (auto& w : _workers) w.join();
        _workers.clear();
        _quit = false;
        _threads = threads;
        // Workers start from the current generation: a job published before they first look is still theirs.
        const uint64_t start = _generation.load();
        for (int i = 1; i < threads; ++i) _workers.emplace_back([this, i, start] { WorkerLoop(i, start); });
    }

    void Run(int64_t first, int64_t last, int64_t batch, const RangeBody& body) {
        _body = &body;
        _last = last;
        _batch = batch;
        _next.store(first, std::memory_order_relaxed);
        _busy.store(static_cast<int>(_workers.size()), std::memory_order_relaxed);
        // Sequentially consistent, paired with the sleeper count in WorkerLoop: either the worker sees
        // the new generation or this thread sees the worker asleep and wakes it.
        _generation.fetch_add(1);
        if (_sleepers.load() > 0) {
            std::lock_guard lock(_mutex);
            _wake.notify_all();
        }
        Work();
        // Wait for the workers to leave this job, so nothing of it runs after we return.
        for (int spins = 0; _busy.load(std::memory_order_acquire) != 0; ++spins) {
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
    void Work() {
        for (;;) {
            const int64_t b = _next.fetch_add(_batch, std::memory_order_relaxed);
            if (b >= _last) return;
            (*_body)(b, std::min(_last, b + _batch));
        }
    }

    void WorkerLoop(int index, uint64_t seen) {
        t_index = index;
        for (;;) {
            const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
            for (int spins = 0; _generation.load(std::memory_order_acquire) == seen; ++spins) {
                CpuRelax();
                if ((spins & 255) == 255 && std::chrono::steady_clock::now() > spinUntil) break;
            }
            if (_generation.load(std::memory_order_acquire) == seen) {
                std::unique_lock lock(_mutex);
                _sleepers.fetch_add(1);
                _wake.wait(lock, [&] { return _generation.load() != seen; });
                _sleepers.fetch_sub(1);
            }
            seen = _generation.load(std::memory_order_acquire);
            if (_quit) return;
            Work();
            _busy.fetch_sub(1, std::memory_order_acq_rel);
        }
    }

    int _threads = 1;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::atomic<uint64_t> _generation{0};
    std::atomic<int> _sleepers{0};
    bool _quit = false;
    const RangeBody* _body = nullptr;
    int64_t _last = 0, _batch = 1;
    std::atomic<int64_t> _next{0};
    std::atomic<int> _busy{0};
};

thread_local int Pool::t_index = 0;

int g_requested = 0;

int HardwareThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

void SetThreadCount(int threads) { g_requested = std::max(0, threads); }

int ThreadCount() { return g_requested > 0 ? g_requested : HardwareThreads(); }

int ThreadIndex() { return Pool::t_index; }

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
