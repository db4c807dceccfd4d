#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace shoal {

class SphereCollider;

// The frame's trigger phase: which enabled sphere triggers overlap, and what changed since the
// last frame. A uniform grid on the water plane finds the candidates (triggers wider than half
// kDefaultWideRadius are checked against every other), so the cost grows with the triggers, not
// their pairs.
// Events go out in the order of the triggers' ids (the order they were enabled), so a run with
// the same inputs raises the same events.
class TriggerSystem {
public:
    // Triggers wider than this are tried against every other instead of going into the grid.
    static constexpr float kDefaultWideRadius = 16.0f;

    // The run's system; its step joins the frame's trigger phase when the first trigger enables.
    static TriggerSystem& Current();
    static bool Exists();

    // One pass: contacts found, then Enter, Stay and Exit raised.
    void Step();

    void SetWideRadius(float radius) { _wideRadius = radius; }
    size_t TriggerCount() const { return _live.size(); }
    size_t ContactCount() const { return _contacts.size(); }
    // The number of sphere tests of the last pass (the broad phase's yield).
    size_t PairTests() const { return _pairTests; }

    // Called by SphereCollider.
    uint64_t Join(SphereCollider& collider);
    void Leave(SphereCollider& collider);           // Exit for its contacts, now
    void Forget(SphereCollider& collider);          // torn down without calls (a world reset)
    void BodiesChanged() { _bodiesKnown = false; }  // a Rigidbody came or went

private:
    struct Live {
        uint64_t id;
        SphereCollider* collider;
        bool hasBody;
    };
    struct Sphere {
        float3 center;
        float radius;
        int64_t cell;
        uint32_t live;  // index in _live
        bool hasBody;
    };
    // Two triggers in touch: ids, lower first, and the triggers themselves.
    struct Pair {
        uint64_t first, second;
        SphereCollider* a;
        SphereCollider* b;
        bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    };
    struct Cell {
        int64_t key;  // (x, z) packed so that the order is x, then z
        uint32_t begin, end;
    };
    enum class Contact { Enter, Stay, Exit };
    struct Event {
        Pair pair;
        Contact kind;
    };

    void Gather();
    void SortByCell();
    void FindContacts();
    void Test(const Sphere& a, const Sphere& b);
    void Raise();
    SphereCollider* Find(uint64_t id) const;

    float _wideRadius = kDefaultWideRadius;
    float _cellSize = 1;  // this frame's
    uint64_t _nextId = 1;
    std::vector<Live> _live;     // in the order they joined, so by id
    std::vector<Sphere> _small;  // sorted by cell, then id
    std::vector<Sphere> _big;
    std::vector<Sphere> _scratch;
    std::vector<uint32_t> _lastOrder;   // live indices of _small as last sorted
    std::vector<uint32_t> _slotOfLive;  // live index → its place in _small as gathered
    std::vector<Cell> _cells;           // sorted; ranges of _small
    std::vector<Pair> _found;
    std::vector<Pair> _contacts;  // sorted; last frame's, then this frame's
    std::vector<Pair> _previous;  // scratch of a pass
    std::vector<Event> _events;
    size_t _pairTests = 0;
    bool _bodiesKnown = false;
    bool _disturbed = false;  // a trigger left while events were going out
};

}  // namespace shoal
