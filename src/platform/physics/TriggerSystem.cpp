#include "platform/physics/TriggerSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace shoal {

// Component's trigger calls are protected; the trigger system is their one caller.
struct TriggerCalls {
    // Switched on and not on its way out: OnEnable ran without OnDisable.
    static bool Hears(const Component& c) { return c._live && !c._destroyed && !c._owner->destroyed(); }
    static void Enter(Component& c, SphereCollider& o) { c.OnTriggerEnter(o); }
    static void Stay(Component& c, SphereCollider& o) { c.OnTriggerStay(o); }
    static void Exit(Component& c, SphereCollider& o) { c.OnTriggerExit(o); }
};

namespace {

using Slot = Locator<TriggerSystem, ServiceTier::Scene>;
constexpr const char* kStepName = "triggers";

// Ordered as (x, z): z is stored offset by 2^31 so that its negative values sort below the others.
int64_t CellKey(int32_t x, int32_t z) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(x)) << 32) |
           (static_cast<uint32_t>(z) ^ 0x80000000u);
}
int32_t CellZ(int64_t key) {
    return static_cast<int32_t>(static_cast<uint32_t>(key) ^ 0x80000000u);
}

// Every live component of the object hears the contact; one destroyed or disabled on the way
// is skipped.
void Tell(SphereCollider& self, SphereCollider& other, void (*call)(Component&, SphereCollider&)) {
    GameObject& object = self.gameObject();
    // An object being switched off hears nothing, even from components not yet told so.
    if (!object.activeInHierarchy()) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!TriggerCalls::Hears(c)) continue;
        call(c, other);
    }
}

}  // namespace

TriggerSystem& TriggerSystem::Current() {
    return Slot::value();
}

bool TriggerSystem::Exists() {
    return Slot::has_value();
}

uint64_t TriggerSystem::Join(SphereCollider& collider) {
    FramePhases& phases = Engine::Phases();
    if (!phases.Has(FramePhase::Triggers, kStepName)) {
        phases.Add(FramePhase::Triggers, kStepName, StepOrder::Normal, [](const FrameStep&) {
            if (Exists()) Current().Step();
        });
    }
    const uint64_t id = _nextId++;
    _live.push_back({id, &collider, collider.HasBody()});
    return id;
}

SphereCollider* TriggerSystem::Find(uint64_t id) const {
    const auto it =
        std::lower_bound(_live.begin(), _live.end(), id, [](const Live& l, uint64_t value) { return l.id < value; });
    return it != _live.end() && it->id == id ? it->collider : nullptr;
}

void TriggerSystem::Forget(SphereCollider& collider) {
    const uint64_t id = collider.id();
    std::erase_if(_live, [id](const Live& l) { return l.id == id; });
    std::erase_if(_contacts, [id](const Pair& p) { return p.first == id || p.second == id; });
    _disturbed = true;
}

void TriggerSystem::Leave(SphereCollider& collider) {
    const uint64_t id = collider.id();
    // Its contacts end now, in the order of the other side's id.
    std::vector<uint64_t> others;
    for (const Pair& p : _contacts) {
        if (p.first == id) others.push_back(p.second);
        if (p.second == id) others.push_back(p.first);
    }
    Forget(collider);
    for (uint64_t otherId : others) {
        SphereCollider* other = Find(otherId);
        if (!other) continue;
        Tell(*other, collider, &TriggerCalls::Exit);
        Tell(collider, *other, &TriggerCalls::Exit);
    }
}

void TriggerSystem::Step() {
    Gather();
    FindContacts();
    Raise();
}

// Where every live trigger is this frame, binned by grid cell; wide ones apart. The cell is twice
// the widest small trigger, so two small ones that touch are in the same or neighbouring cells.
void TriggerSystem::Gather() {
    _small.clear();
    _big.clear();
    float widest = 0;
    for (uint32_t index = 0; index < _live.size(); ++index) {
        Live& live = _live[index];
        SphereCollider& c = *live.collider;
        if (!_bodiesKnown) live.hasBody = c.HasBody();
        if (c.gameObject().destroyed()) continue;  // it leaves at the end of this frame
        Sphere s{c.WorldCenter(), c.WorldRadius(), 0, index, live.hasBody};
        if (!std::isfinite(s.center.x) || !std::isfinite(s.center.z) || !std::isfinite(s.radius)) continue;
        if (s.radius > _wideRadius) {
            _big.push_back(s);
        } else {
            widest = std::max(widest, s.radius);
            _small.push_back(s);
        }
    }
    _bodiesKnown = true;
    _slotOfLive.assign(_live.size(), UINT32_MAX);
    for (uint32_t i = 0; i < _small.size(); ++i) _slotOfLive[_small[i].live] = i;
    _cellSize = std::max(2.0f * widest, 1.0f);
    const float inverse = 1.0f / _cellSize;
    for (Sphere& s : _small) {
        // Clamped: a stray far-off trigger must not overflow its cell's coordinates.
        constexpr float kFar = 1.0e9f;
        s.cell = CellKey(static_cast<int32_t>(std::floor(std::clamp(s.center.x * inverse, -kFar, kFar))),
                         static_cast<int32_t>(std::floor(std::clamp(s.center.z * inverse, -kFar, kFar))));
    }
    SortByCell();
    _cells.clear();
    for (uint32_t i = 0; i < _small.size();) {
        uint32_t end = i + 1;
        while (end < _small.size() && _small[end].cell == _small[i].cell) ++end;
        _cells.push_back({_small[i].cell, i, end});
        i = end;
    }
}

// Triggers move a little each frame, so last frame's order is nearly right: an insertion sort
// from it costs a pass over the list. When too much has moved (the map rebuilt), a full sort.
// Within a cell the order does not matter: the contacts are sorted once found.
void TriggerSystem::SortByCell() {
    const auto byCell = [](const Sphere& a, const Sphere& b) { return a.cell < b.cell; };
    if (_small.size() != _lastOrder.size()) {
        std::sort(_small.begin(), _small.end(), byCell);
    } else {
        // Put this frame's spheres in last frame's order first (both lists hold the same triggers).
        _scratch.resize(_small.size());
        bool same = true;
        for (size_t i = 0; i < _small.size() && same; ++i) {
            const uint32_t at = _lastOrder[i];
            same = at < _slotOfLive.size() && _slotOfLive[at] != UINT32_MAX;
            if (same) _scratch[i] = _small[_slotOfLive[at]];
        }
        if (same) {
            _small.swap(_scratch);
            size_t shifts = 0;
            const size_t budget = 8 * _small.size();
            for (size_t i = 1; i < _small.size() && shifts <= budget; ++i) {
                Sphere s = _small[i];
                size_t j = i;
                for (; j > 0 && s.cell < _small[j - 1].cell; --j) _small[j] = _small[j - 1];
                shifts += i - j;
                _small[j] = s;
            }
            if (shifts > budget) std::sort(_small.begin(), _small.end(), byCell);
        } else {
            std::sort(_small.begin(), _small.end(), byCell);
        }
    }
    _lastOrder.resize(_small.size());
    for (size_t i = 0; i < _small.size(); ++i) _lastOrder[i] = _small[i].live;
}

void TriggerSystem::Test(const Sphere& a, const Sphere& b) {
    ++_pairTests;
    if (!a.hasBody && !b.hasBody) return;
    const float3 d = a.center - b.center;
    const float reach = a.radius + b.radius;
    if (glm::dot(d, d) > reach * reach) return;
    const Live& la = _live[a.live];
    const Live& lb = _live[b.live];
    _found.push_back(la.id < lb.id ? Pair{la.id, lb.id, la.collider, lb.collider}
                                   : Pair{lb.id, la.id, lb.collider, la.collider});
}

// Small triggers meet only within a cell and its neighbours: each pair once, from a cell to the
// one above it and the three to its right. Cells are sorted by (x, z), so those are found by
// pointers that only move forward.
void TriggerSystem::FindContacts() {
    _found.clear();
    _pairTests = 0;
    const auto pairs = [this](const Cell& a, const Cell& b) {
        for (uint32_t i = a.begin; i < a.end; ++i) {
            for (uint32_t j = b.begin; j < b.end; ++j) Test(_small[i], _small[j]);
        }
    };
    size_t right = 0;
    for (size_t k = 0; k < _cells.size(); ++k) {
        const Cell& cell = _cells[k];
        for (uint32_t i = cell.begin; i < cell.end; ++i) {
            for (uint32_t j = i + 1; j < cell.end; ++j) Test(_small[i], _small[j]);
        }
        const auto x = static_cast<int32_t>(cell.key >> 32);
        const int32_t z = CellZ(cell.key);
        if (k + 1 < _cells.size() && _cells[k + 1].key == CellKey(x, z + 1)) pairs(cell, _cells[k + 1]);
        const int64_t first = CellKey(x + 1, z - 1);
        const int64_t last = CellKey(x + 1, z + 1);
        while (right < _cells.size() && _cells[right].key < first) ++right;
        for (size_t r = right; r < _cells.size() && _cells[r].key <= last; ++r) pairs(cell, _cells[r]);
    }
    for (size_t i = 0; i < _big.size(); ++i) {
        for (size_t j = i + 1; j < _big.size(); ++j) Test(_big[i], _big[j]);
        for (const Sphere& s : _small) Test(_big[i], s);
    }
    std::sort(_found.begin(), _found.end());
}

// The new contacts against last frame's, in pair order: Enter for new ones, Stay for kept ones,
// Exit for ended ones. A handler may switch triggers off on the way: those left already.
void TriggerSystem::Raise() {
    std::vector<Pair>& previous = _previous;
    previous.swap(_contacts);
    _contacts.assign(_found.begin(), _found.end());
    std::vector<Event>& events = _events;
    events.clear();
    _disturbed = false;
    size_t i = 0;
    size_t j = 0;
    while (i < _found.size() || j < previous.size()) {
        if (j == previous.size() || (i < _found.size() && _found[i] < previous[j])) {
            events.push_back({_found[i++], Contact::Enter});
        } else if (i == _found.size() || previous[j] < _found[i]) {
            events.push_back({previous[j++], Contact::Exit});
        } else {
            events.push_back({_found[i], Contact::Stay});
            ++i;
            ++j;
        }
    }
    for (const Event& e : events) {
        SphereCollider* a = e.pair.a;
        SphereCollider* b = e.pair.b;
        // Once a handler has switched a trigger off, each pair is checked against what is left.
        if (_disturbed) {
            if (!Find(e.pair.first) || !Find(e.pair.second)) continue;
            if (e.kind != Contact::Exit && !std::binary_search(_contacts.begin(), _contacts.end(), e.pair)) continue;
        }
        const auto call = e.kind == Contact::Enter  ? &TriggerCalls::Enter
                          : e.kind == Contact::Stay ? &TriggerCalls::Stay
                                                    : &TriggerCalls::Exit;
        Tell(*a, *b, call);
        Tell(*b, *a, call);
    }
}

}  // namespace shoal
