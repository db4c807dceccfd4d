#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/jobs/JobSystem.h"

namespace shoal::jobs {

// A multi-producer queue for pool bodies. Each thread appends to its own lane (no locks);
// Drain() on the main thread, after the producing call returned, hands the records out ordered by
// their sort key, so the order never depends on how the work was split. Give every record a
// distinct key (for example the index it was produced for); equal keys keep no fixed order.
template <typename T>
class ParallelQueue {
public:
    ParallelQueue() { Reset(); }

    // Prepares one lane per pool thread and empties the queue. Main thread, outside ParallelFor.
    void Reset() { _lanes.assign(static_cast<size_t>(ThreadCount()), {}); }

    void Enqueue(int64_t sortKey, const T& value) {
        _lanes[static_cast<size_t>(ThreadIndex())].push_back({sortKey, value});
    }

    bool Empty() const {
        for (const auto& lane : _lanes) {
            if (!lane.empty()) return false;
        }
        return true;
    }

    // Every record with its sort key, in no fixed order (for a reduction whose result does not depend
    // on the order, such as a minimum with the key breaking ties). Main thread.
    template <typename F>
    void ForEachUnordered(F&& f) const {
        for (const auto& lane : _lanes) {
            for (const Item& item : lane) f(item.key, item.value);
        }
    }

    void Clear() {
        for (auto& lane : _lanes) lane.clear();
    }

    // All records in sort-key order; the queue is empty afterwards.
    std::vector<T> Drain() {
        std::vector<Item> all;
        size_t total = 0;
        for (const auto& lane : _lanes) total += lane.size();
        all.reserve(total);
        for (auto& lane : _lanes) {
            all.insert(all.end(), lane.begin(), lane.end());
            lane.clear();
        }
        std::stable_sort(all.begin(), all.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
        std::vector<T> out;
        out.reserve(all.size());
        for (const auto& item : all) out.push_back(item.value);
        return out;
    }

private:
    struct Item {
        int64_t key;
        T value;
    };
    std::vector<std::vector<Item>> _lanes;
};

}  // namespace shoal::jobs
