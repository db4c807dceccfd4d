#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/jobs/JobSystem.h"

namespace shoal::jobs {

// Stable least-significant-digit radix sort by an unsigned 32-bit key, keyOf(item), of keys in [lo, hi]. Only
// the bits in which such keys differ are sorted on, in as few digits of at most 11 bits as cover them, all of
// one width; a digit that every key shares moves nothing. Stable, so equal keys keep their order, which also
// makes the result the same however the work is split. Both forms return where the sorted items ended up:
// `items` or `scratch` (which must hold `count` items).

namespace detail {

constexpr int kRadixMaxBits = 11;
constexpr uint32_t kRadixMaxBuckets = 1u << kRadixMaxBits;
constexpr int kRadixMaxPasses = (32 + kRadixMaxBits - 1) / kRadixMaxBits;

struct RadixDigits {
    RadixDigits(uint32_t lowest, uint32_t highest) : lo(lowest) {
        const int bits = static_cast<int>(std::bit_width(highest - lowest));
        passes = (bits + kRadixMaxBits - 1) / kRadixMaxBits;
        width = passes > 0 ? (bits + passes - 1) / passes : 0;
        buckets = 1u << width;
    }
    uint32_t lo;
    int passes = 0;
    int width = 0;
    uint32_t buckets = 1;
};

// Turns per-block digit counts (`blocks` rows of `buckets`) into each block's first place per digit: digits
// in order, blocks in order within a digit; two sweeps along the rows rather than one down the columns.
// False when every item has `firstDigit` (the pass would move nothing); the counts are left as they were.
inline bool CountsToPlaces(uint32_t* counts, size_t blocks, uint32_t buckets, uint32_t firstDigit, size_t count) {
    std::array<uint32_t, kRadixMaxBuckets> total{};
    for (size_t b = 0; b < blocks; ++b) {
        const uint32_t* h = counts + b * buckets;
        for (uint32_t d = 0; d < buckets; ++d) total[d] += h[d];
    }
    if (total[firstDigit] == count) return false;
    uint32_t running = 0;
    for (uint32_t d = 0; d < buckets; ++d) {
        const uint32_t c = total[d];
        total[d] = running;
        running += c;
    }
    for (size_t b = 0; b < blocks; ++b) {
        uint32_t* h = counts + b * buckets;
        for (uint32_t d = 0; d < buckets; ++d) {
            const uint32_t c = h[d];
            h[d] = total[d];
            total[d] += c;
        }
    }
    return true;
}

// Moves from[begin, end) to `to`, each item to the next place of its digit.
template <typename T, typename Digit>
void ScatterByDigit(const T* from, T* to, size_t begin, size_t end, Digit digit, uint32_t* next) {
    size_t i = begin;
    // Four at a time: the digits first, so the loads and the counter updates overlap.
    for (; i + 4 <= end; i += 4) {
        const T v0 = from[i], v1 = from[i + 1], v2 = from[i + 2], v3 = from[i + 3];
        const uint32_t d0 = digit(v0), d1 = digit(v1), d2 = digit(v2), d3 = digit(v3);
        to[next[d0]++] = v0;
        to[next[d1]++] = v1;
        to[next[d2]++] = v2;
        to[next[d3]++] = v3;
    }
    for (; i < end; ++i) to[next[digit(from[i])]++] = from[i];
}

}  // namespace detail

// The smallest and largest key of items[0, count) (count > 0).
template <typename T, typename KeyOf>
std::pair<uint32_t, uint32_t> KeyRange(const T* items, size_t count, KeyOf keyOf) {
    uint32_t lo = keyOf(items[0]), hi = lo;
    for (size_t i = 1; i < count; ++i) {
        lo = std::min(lo, keyOf(items[i]));
        hi = std::max(hi, keyOf(items[i]));
    }
    return {lo, hi};
}

// On the calling thread (a body of the pool may call it). With the whole range as one block the digit counts
// do not depend on the order, so every pass is counted in one sweep.
template <typename T, typename KeyOf>
T* RadixSort(T* items, T* scratch, size_t count, uint32_t lo, uint32_t hi, KeyOf keyOf) {
    const detail::RadixDigits digits(lo, hi);
    if (count < 2 || digits.passes == 0) return items;
    const uint32_t mask = digits.buckets - 1;
    std::array<uint32_t, detail::kRadixMaxPasses * detail::kRadixMaxBuckets> counts;
    std::fill_n(counts.begin(), static_cast<size_t>(digits.passes) * digits.buckets, 0u);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = keyOf(items[i]) - lo;
        for (int d = 0; d < digits.passes; ++d) ++counts[d * digits.buckets + ((v >> (d * digits.width)) & mask)];
    }
    T* from = items;
    T* to = scratch;
    for (int d = 0; d < digits.passes; ++d) {
        const int shift = d * digits.width;
        auto digit = [=](const T& v) { return ((keyOf(v) - lo) >> shift) & mask; };
        uint32_t* next = counts.data() + d * digits.buckets;
        if (!detail::CountsToPlaces(next, 1, digits.buckets, digit(from[0]), count)) continue;
        detail::ScatterByDigit(from, to, 0, count, digit, next);
        std::swap(from, to);
    }
    return from;
}

// On the pool, in blocks of 4,096 to 32,768 items (so that small sets still spread over it): each pass counts
// every block's digits, then scatters every block, in parallel. `counts` is working memory kept between calls.
// Call from the main thread, like ParallelFor.
template <typename T, typename KeyOf>
T* ParallelRadixSort(T* items, T* scratch, size_t count, uint32_t lo, uint32_t hi, KeyOf keyOf,
                     std::vector<uint32_t>& counts) {
    const detail::RadixDigits digits(lo, hi);
    if (count < 2 || digits.passes == 0) return items;
    const uint32_t mask = digits.buckets - 1;
    const size_t block = std::clamp<size_t>((count + 15) / 16, 4096, 32768);
    const auto blocks = static_cast<int64_t>((count + block - 1) / block);
    counts.resize(static_cast<size_t>(blocks) * digits.buckets);
    T* from = items;
    T* to = scratch;
    for (int d = 0; d < digits.passes; ++d) {
        const int shift = d * digits.width;
        auto digit = [=](const T& v) { return ((keyOf(v) - lo) >> shift) & mask; };
        ParallelFor(0, blocks, 1, [&](int64_t b0, int64_t b1) {
            // Local copies: the counter updates could otherwise alias the captured digit and pointer.
            const auto digitOf = digit;
            const T* src = from;
            for (auto b = static_cast<size_t>(b0); b < static_cast<size_t>(b1); ++b) {
                uint32_t* h = counts.data() + b * digits.buckets;
                std::fill_n(h, digits.buckets, 0u);
                const size_t end = std::min(count, (b + 1) * block);
                for (size_t i = b * block; i < end; ++i) ++h[digitOf(src[i])];
            }
        });
        if (!detail::CountsToPlaces(counts.data(), static_cast<size_t>(blocks), digits.buckets, digit(from[0]),
                                    count)) {
            continue;
        }
        ParallelFor(0, blocks, 1, [&](int64_t b0, int64_t b1) {
            for (auto b = static_cast<size_t>(b0); b < static_cast<size_t>(b1); ++b) {
                detail::ScatterByDigit(from, to, b * block, std::min(count, (b + 1) * block), digit,
                                       counts.data() + b * digits.buckets);
            }
        });
        std::swap(from, to);
    }
    return from;
}

}  // namespace shoal::jobs
