#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace shoal {

class SphereCollider;

// The frame's trigger phase: which enabled sphere triggers overlap, and what changed since the
// last frame. A uniform grid on the water plane finds the candidates (triggers wider than half
// a cell are checked against every other), so the cost grows with the triggers, not their pairs.
// Events go out in the order of the triggers' ids (the order they were enabled), so a run with
// the same inputs raises the same events.
class TriggerSystem {
public:
    static constexpr float kDefaultCellSize = 32.0f;

    // The run's system; its step joins the frame's trigger phase when the first trigger enables.
    static TriggerSystem& Current();
    static bool Exists();

    // One pass: contacts found, then Enter, Stay and Exit raised.
    void Step();

    void SetCellSize(float size) { _cellSize = size; }
    size_t TriggerCount() const { return _live.size(); }
    size_t ContactCount() const { return _contacts.size(); }
    // The number of sphere tests of the last pass (the broad phase's yield).
    size_t PairTests() const { return _pairTests; }

    // Called by SphereCollider.
    uint64_t Join(SphereCollider& collider);
    void Leave(SphereCollider& collider);   // Exit for its contacts, now
    void Forget(SphereCollider& collider);  // torn down without calls (a world reset)

private:
    struct Body {
        uint64_t id;
        SphereCollider* collider;
        float3 center;
        float radius;
        bool hasBody;
        int64_t cell;
    };
    using Pair = std::pair<uint64_t, uint64_t>;  // ids, lower first

    void Gather();
    void FindContacts();
    void Test(const Body& a, const Body& b);
    void Raise();
    SphereCollider* Find(uint64_t id) const;

    float _cellSize = kDefaultCellSize;
    uint64_t _nextId = 1;
    std::unordered_map<uint64_t, SphereCollider*> _byId;
    std::vector<SphereCollider*> _live;  // in the order they joined
    std::vector<Body> _small;            // sorted by cell, then id
    std::vector<Body> _big;
    std::unordered_map<int64_t, std::pair<uint32_t, uint32_t>> _cells;  // cell → range in _small
    std::vector<Pair> _found;
    std::vector<Pair> _contacts;  // sorted; last frame's, then this frame's
    size_t _pairTests = 0;
    int _raising = 0;
};

}  // namespace shoal
