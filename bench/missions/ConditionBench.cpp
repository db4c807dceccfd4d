// Cost of one mission check: write the counters, parse the condition text, evaluate it once.
// Allocations are counted by replacing the global operator new in this binary.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "missions/condition/ParseException.h"
#include "missions/condition/Parser.h"

namespace {

// Times mission checks and counts the heap allocations they make. The replaced operators new at
// the end all go through two helpers, which add to one shared counter. Two of the benchmarks read
// that counter before and after their work in each iteration and report the summed differences per
// iteration; the third only times a parse that ends in an exception. The counter is process-wide,
// so a reading has meaning only as a difference.
std::atomic<long long> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // takes one.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: 40 bytes at alignment 32 become (40 +
    // 31) / 32 * 32 = 64. Size 0 rounds to 0, and the next line then asks for one whole alignment
    // unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    throw std::bad_alloc();
}

const std::string kCondition = "fish >= 600 and sharks > 0";

// The mission window's once-a-second check, as the catalogue does it.
void BM_ParseAndEvaluate(benchmark::State& state) {
    shoal::Parser parser;
    shoal::ExpressionContext& variables = parser.ExpressionContext();
    int fish = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        // The value runs from 0 to 1199 and starts again, so with sharks at 1 the condition is
        // false for the first 600 checks of a round and true for the next 600.
        variables["fish"].Set(fish++ % 1200);
        variables["sharks"].Set(1);
        const bool done = parser.Parse(kCondition).GetResult();
        benchmark::DoNotOptimize(done);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    // kAvgIterations divides the total by the number of iterations, giving allocations per check.
    state.counters["allocs_per_check"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParseAndEvaluate);

// Writing the variables alone: the slots are reused, so this should allocate nothing.
void BM_SetVariables(benchmark::State& state) {
    shoal::Parser parser;
    shoal::ExpressionContext& variables = parser.ExpressionContext();
    int fish = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        // Unlike the check above, the value grows without wrapping, as no condition reads it.
        variables["fish"].Set(fish++);
        variables["sharks"].Set(1);
        variables["notshark"].Set(true);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_check"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetVariables);

// The catalogue's placeholder condition never parses: the cost of the error path.
void BM_PlaceholderError(benchmark::State& state) {
    shoal::Parser parser;
    const std::string placeholder = "\xE9\xB1\xBC\xE6\x95\xB0\xE9\x87\x8F >= 300";
    for (auto _ : state) {
        // The catch is inside the loop, so each iteration pays for its own throw and unwinding.
        try {
            benchmark::DoNotOptimize(parser.Parse(placeholder).GetResult());
        } catch (const shoal::ParseException&) {
        }
    }
}
BENCHMARK(BM_PlaceholderError);

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// The nothrow forms report failure as null; an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// Memory from malloc and from aligned_alloc both goes back through free, so the delete forms need
// no distinction by size or alignment.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

BENCHMARK_MAIN();
