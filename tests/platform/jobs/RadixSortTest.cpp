#include "platform/jobs/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/jobs/JobSystem.h"

namespace shoal::jobs {
namespace {

struct Item {
    uint32_t key;
    uint32_t order;  // place before sorting: equal keys must keep it
    bool operator==(const Item&) const = default;
};

uint32_t KeyOf(const Item& item) {
    return item.key;
}

// Keys of `count` items drawn from [lo, lo + span] (a span of 0: all equal), in a fixed pseudo-random order.
std::vector<Item> Items(size_t count, uint32_t lo, uint32_t span) {
    std::vector<Item> items(count);
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const uint64_t range = uint64_t{span} + 1;
        items[i] = {lo + static_cast<uint32_t>(x % range), static_cast<uint32_t>(i)};
    }
    return items;
}

std::vector<Item> StableSorted(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
}

TEST(RadixSort, BothFormsGiveTheStableSort) {
    const struct {
        size_t count;
        uint32_t lo, span;
    } cases[] = {
        {0, 0, 0},
        {1, 7, 0},
        {5000, 42, 0},  // nothing to move
        {3, 0, 1},
        {4099, 100, 1},  // one bit; odd tails
        {20000, 5, 2047},
        {20000, 5, 2048},  // one digit, then two
        {100003, 0, 0xFFFFFFFFu},
        {70000, 0x80000000u, 1u << 22},  // three digits; many blocks
    };
    SetThreadCount(4);
    for (const auto& c : cases) {
        const std::vector<Item> input = Items(c.count, c.lo, c.span);
        const std::vector<Item> expected = StableSorted(input);
        const uint32_t hi = c.lo + c.span;
        {
            std::vector<Item> items = input, scratch(c.count);
            const Item* out = RadixSort(items.data(), scratch.data(), c.count, c.lo, hi, KeyOf);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out)) << c.count << " " << c.span;
        }
        {
            std::vector<Item> items = input, scratch(c.count);
            std::vector<uint32_t> counts;
            const Item* out = ParallelRadixSort(items.data(), scratch.data(), c.count, c.lo, hi, KeyOf, counts);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out)) << c.count << " " << c.span;
        }
    }
    SetThreadCount(0);
}

}  // namespace
}  // namespace shoal::jobs
