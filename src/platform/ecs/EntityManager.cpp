/*
 * Stores entities as rows in fixed-capacity chunks and finds them through a table of handle slots.
 * A set of component types picks an archetype, the ids of the shared values pick a group in it,
 * and the group supplies a chunk with a free row. Adding or removing a component moves the row to
 * another archetype, and a row that leaves a chunk is replaced by the chunk's last one, so row
 * positions and component pointers can be relied on only until the next structural change. Queries
 * cache the archetypes that match their masks and walk the chunks of their groups.
 */
#include "platform/ecs/EntityManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace shoal::ecs {
namespace {

using detail::Archetype;
using detail::Chunk;
using detail::ChunkGroup;
using detail::Column;
using detail::InfoOf;

constexpr uint32_t kNoChunk = ~0u;
constexpr size_t kChunkBytes = 64 * 1024;
// Column offsets are rounded to this and chunk memory is allocated with it, so a column's start is
// aligned in memory and not just relative to the chunk.
constexpr size_t kColumnAlign = 64;

size_t AlignUp(size_t v, size_t a) {
    return (v + a - 1) / a * a;
}

// Where a handle's entity lives now. The chunk is an index into Impl::chunks and is kNoChunk while
// the slot is free; the generation must equal the handle's for the handle to count.
struct EntitySlot {
    uint32_t chunk = kNoChunk;
    uint32_t row = 0;
    uint32_t generation = 0;
};

// The distinct values of one shared type, indexed by value id; refs counts the rows that use each.
// Values stay allocated at zero refs, so ids and value pointers hold until the store is destroyed.
struct SharedTable {
    std::vector<void*> values;
    std::vector<int64_t> refs;
};

}  // namespace

struct EntityManager::Impl {
    std::vector<EntitySlot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<std::unique_ptr<Archetype>> archetypes;
    std::unordered_map<ComponentMask, Archetype*> archetypeByMask;
    std::vector<Chunk*> chunks;
    std::vector<uint32_t> freeChunkIds;
    std::vector<SharedTable> shared = std::vector<SharedTable>(kMaxComponentTypes);

    // Rows go first because their destructors read the columns in chunk memory. FreeChunk nulls
    // entries and appends to freeChunkIds but never resizes chunks, so walking the table here
    // stays valid.
    ~Impl() {
        for (Chunk* c : chunks) {
            if (!c) continue;
            DestroyRows(c, 0, c->count);
            FreeChunk(c);
        }
        for (size_t t = 0; t < shared.size(); ++t) {
            for (void* v : shared[t].values) {
                const auto& info = InfoOf(static_cast<ComponentTypeId>(t));
                if (info.destroy) info.destroy(v);
                ::operator delete(v, std::align_val_t(std::max<size_t>(info.align, alignof(std::max_align_t))));
            }
        }
    }

    SharedTable& Table(ComponentTypeId type) {
        SharedTable& t = shared[type];
        if (t.values.empty()) {
            // Value id 0 is always the default value.
            const auto& info = InfoOf(type);
            void* p =
                ::operator new(info.size, std::align_val_t(std::max<size_t>(info.align, alignof(std::max_align_t))));
            info.defaultConstruct(p);
            t.values.push_back(p);
            t.refs.push_back(0);
        }
        return t;
    }

    // Finds a value's id by comparing it with the stored ones in turn, so equal values share an id
    // and therefore a group. A value equal to T{} gets 0. With create false an unknown value gives
    // ~0u, though Table may still store the type's default on the way.
    uint32_t SharedId(ComponentTypeId type, const void* value, bool create) {
        SharedTable& t = Table(type);
        const auto& info = InfoOf(type);
        for (size_t i = 0; i < t.values.size(); ++i) {
            if (info.equals(t.values[i], value)) return static_cast<uint32_t>(i);
        }
        if (!create) return ~0u;
        void* p = ::operator new(info.size, std::align_val_t(std::max<size_t>(info.align, alignof(std::max_align_t))));
        info.copyConstruct(p, value);
        t.values.push_back(p);
        t.refs.push_back(0);
        return static_cast<uint32_t>(t.values.size() - 1);
    }

    // Archetypes are created on first use and kept until the store goes, so the raw pointers held
    // by chunks and queries stay valid even when the archetypes vector grows.
    Archetype* GetArchetype(const ComponentMask& mask) {
        if (auto it = archetypeByMask.find(mask); it != archetypeByMask.end()) return it->second;
        auto a = std::make_unique<Archetype>();
        a->mask = mask;
        std::fill(std::begin(a->columnOf), std::end(a->columnOf), int16_t{-1});
        std::fill(std::begin(a->sharedSlotOf), std::end(a->sharedSlotOf), int16_t{-1});
        size_t rowBytes = sizeof(uint32_t);
        for (int t = 0; t < kMaxComponentTypes; ++t) {
            if (!mask.test(static_cast<size_t>(t))) continue;
            const auto& info = InfoOf(static_cast<ComponentTypeId>(t));
            if (info.kind == ComponentKind::Shared) {
                a->sharedSlotOf[t] = static_cast<int16_t>(a->sharedTypes.size());
                a->sharedTypes.push_back(static_cast<ComponentTypeId>(t));
            } else if (info.kind == ComponentKind::Data && info.size > 0) {
                a->columnOf[t] = static_cast<int16_t>(a->columns.size());
                a->columns.push_back({static_cast<ComponentTypeId>(t), info.size, 0});
                rowBytes += info.size;
            }
        }
        // Rounding can cost each array up to 63 bytes, so 64 per array is set aside first. With
        // one 12-byte component the padding is 128, a row takes 16 bytes and the capacity is
        // (65536 - 128) / 16 = 4088; the column starts at 16384 and the chunk takes 65472 bytes. A
        // row too large for kChunkBytes still gets capacity 1, in a bigger chunk.
        const size_t padding = kColumnAlign * (a->columns.size() + 1);
        a->capacity =
            static_cast<uint32_t>(std::max<size_t>(1, (kChunkBytes - std::min(kChunkBytes - 1, padding)) / rowBytes));
        size_t offset = AlignUp(sizeof(uint32_t) * a->capacity, kColumnAlign);
        for (Column& c : a->columns) {
            c.offset = static_cast<uint32_t>(offset);
            offset = AlignUp(offset + static_cast<size_t>(c.size) * a->capacity, kColumnAlign);
        }
        a->chunkBytes = offset;
        Archetype* raw = a.get();
        archetypes.push_back(std::move(a));
        archetypeByMask.emplace(mask, raw);
        return raw;
    }

    // Groups are never removed, so a group index stays valid for the chunks that store it. The
    // push_back can move the groups, though, so a reference into them must not be held across this
    // call.
    uint32_t GroupOf(Archetype* a, const std::vector<uint32_t>& sharedValues) {
        for (size_t g = 0; g < a->groups.size(); ++g) {
            if (a->groups[g].sharedValues == sharedValues) return static_cast<uint32_t>(g);
        }
        a->groups.push_back({sharedValues, {}, 0});
        return static_cast<uint32_t>(a->groups.size() - 1);
    }

    Chunk* ChunkWithSpace(Archetype* a, uint32_t group) {
        ChunkGroup& g = a->groups[group];
        // Chunks before firstNotFull are full, so the scan resumes there; ReleaseRow moves the
        // index back when a row frees up.
        while (g.firstNotFull < g.chunks.size() &&
               g.chunks[g.firstNotFull]->count == g.chunks[g.firstNotFull]->capacity) {
            ++g.firstNotFull;
        }
        if (g.firstNotFull < g.chunks.size()) return g.chunks[g.firstNotFull];
        auto* c = new Chunk();
        c->archetype = a;
        c->group = group;
        c->capacity = a->capacity;
        c->data = static_cast<std::byte*>(::operator new(a->chunkBytes, std::align_val_t(kColumnAlign)));
        if (freeChunkIds.empty()) {
            c->id = static_cast<uint32_t>(chunks.size());
            chunks.push_back(c);
        } else {
            c->id = freeChunkIds.back();
            freeChunkIds.pop_back();
            chunks[c->id] = c;
        }
        g.chunks.push_back(c);
        return c;
    }

    // The rows must be destroyed and the chunk taken out of its group's list beforehand, unless
    // the whole store is going away.
    void FreeChunk(Chunk* c) {
        ::operator delete(c->data, std::align_val_t(kColumnAlign));
        chunks[c->id] = nullptr;
        freeChunkIds.push_back(c->id);
        delete c;
    }

    void* At(Chunk* c, const Column& col, uint32_t row) {
        return c->data + col.offset + static_cast<size_t>(col.size) * row;
    }

    // A handle slot for a new entity: a freed one (its generation already moved on) or a new one.
    uint32_t AllocateSlot() {
        if (freeSlots.empty()) {
            slots.push_back({kNoChunk, 0, 1});
            return static_cast<uint32_t>(slots.size() - 1);
        }
        const uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }

    // Claims a row for the entity; component values are the caller's to fill.
    std::pair<Chunk*, uint32_t> AllocateRow(Archetype* a, uint32_t group, uint32_t entityIndex) {
        Chunk* c = ChunkWithSpace(a, group);
        const uint32_t row = c->count++;
        c->EntityIndices()[row] = entityIndex;
        slots[entityIndex].chunk = c->id;
        slots[entityIndex].row = row;
        const auto& values = a->groups[group].sharedValues;
        for (size_t s = 0; s < a->sharedTypes.size(); ++s) ++shared[a->sharedTypes[s]].refs[values[s]];
        return {c, row};
    }

    void DestroyRows(Chunk* c, uint32_t first, uint32_t last) {
        for (const Column& col : c->archetype->columns) {
            const auto& info = InfoOf(col.type);
            if (!info.destroy) continue;
            for (uint32_t r = first; r < last; ++r) info.destroy(At(c, col, r));
        }
    }

    // Takes the row out (values must already be destroyed or moved away) and fills the hole with the last row.
    void ReleaseRow(Chunk* c, uint32_t row) {
        Archetype* a = c->archetype;
        const uint32_t last = c->count - 1;
        // With 5 rows, releasing row 1 copies row 4 over it, points that entity's slot at row 1
        // and leaves 4 rows. The memcpy hands over ownership: the old bytes are dropped by the
        // lower count, not destroyed.
        if (row != last) {
            for (const Column& col : a->columns) std::memcpy(At(c, col, row), At(c, col, last), col.size);
            const uint32_t moved = c->EntityIndices()[last];
            c->EntityIndices()[row] = moved;
            slots[moved].row = row;
        }
        --c->count;
        ChunkGroup& g = a->groups[c->group];
        for (size_t s = 0; s < a->sharedTypes.size(); ++s) --shared[a->sharedTypes[s]].refs[g.sharedValues[s]];
        // An empty chunk is freed at once. Erasing it shifts the later chunks down, so the search
        // for space restarts at 0.
        if (c->count == 0) {
            g.chunks.erase(std::find(g.chunks.begin(), g.chunks.end(), c));
            g.firstNotFull = 0;
            FreeChunk(c);
        } else {
            const auto pos = static_cast<size_t>(std::find(g.chunks.begin(), g.chunks.end(), c) - g.chunks.begin());
            g.firstNotFull = std::min(g.firstNotFull, pos);
        }
    }

    // Moves an entity to another archetype/group. Columns in both are moved; a column only in the target
    // gets `addType`'s value (or its default); columns only in the source are destroyed.
    void Move(uint32_t index, Archetype* to, uint32_t toGroup, ComponentTypeId addType, const void* addValue) {
        // A copy, because AllocateRow rewrites this slot with the new location.
        const EntitySlot old = slots[index];
        Chunk* from = chunks[old.chunk];
        auto [c, row] = AllocateRow(to, toGroup, index);
        for (const Column& col : to->columns) {
            const int16_t src = from->archetype->columnOf[col.type];
            // The bytes change place and the source is not destroyed, so a buffer's heap block
            // passes to the new row and keeps a single owner.
            if (src >= 0) {
                std::memcpy(At(c, col, row), At(from, from->archetype->columns[static_cast<size_t>(src)], old.row),
                            col.size);
            } else if (col.type == addType && addValue) {
                InfoOf(col.type).copyConstruct(At(c, col, row), addValue);
            } else {
                InfoOf(col.type).defaultConstruct(At(c, col, row));
            }
        }
        for (const Column& col : from->archetype->columns) {
            if (to->columnOf[col.type] >= 0) continue;
            const auto& info = InfoOf(col.type);
            if (info.destroy) info.destroy(At(from, col, old.row));
        }
        ReleaseRow(from, old.row);
    }

    // Returns a copy since the callers go on to GroupOf, which can reallocate the groups this
    // lives in.
    std::vector<uint32_t> SharedValuesOf(const EntitySlot& s) {
        Chunk* c = chunks[s.chunk];
        return c->archetype->groups[c->group].sharedValues;
    }

    // The shared ids of `target`'s types, taken from the entity's current ones plus one replaced/added.
    std::vector<uint32_t> Reslot(Archetype* from, const std::vector<uint32_t>& fromValues, Archetype* to,
                                 ComponentTypeId changedType, uint32_t changedValue) {
        std::vector<uint32_t> out(to->sharedTypes.size(), 0);
        for (size_t s = 0; s < to->sharedTypes.size(); ++s) {
            const ComponentTypeId t = to->sharedTypes[s];
            if (t == changedType) {
                out[s] = changedValue;
            } else {
                // Needs every other shared type of the target to exist in the source, as
                // sharedSlotOf would be -1 otherwise. This holds because AddRaw and RemoveRaw
                // change one type at a time.
                out[s] = fromValues[static_cast<size_t>(from->sharedSlotOf[t])];
            }
        }
        return out;
    }
};

EntityManager::EntityManager() : _impl(std::make_unique<Impl>()) {}
EntityManager::~EntityManager() = default;

bool EntityManager::Exists(Entity e) const {
    return e.Index < _impl->slots.size() && e.Generation != 0 && _impl->slots[e.Index].generation == e.Generation &&
           _impl->slots[e.Index].chunk != kNoChunk;
}

// Shared values must be non-null, while a null data value means default construction. If a type is
// listed twice, the later entry wins, for columns and shared values alike.
Entity EntityManager::CreateRaw(const ComponentTypeId* types, const void* const* values, int count) {
    Impl& m = *_impl;
    ComponentMask mask;
    for (int i = 0; i < count; ++i) mask.set(types[i]);
    Archetype* a = m.GetArchetype(mask);
    std::vector<uint32_t> shared(a->sharedTypes.size(), 0);
    for (int i = 0; i < count; ++i) {
        const int16_t s = a->sharedSlotOf[types[i]];
        if (s >= 0) shared[static_cast<size_t>(s)] = m.SharedId(types[i], values[i], true);
    }
    const uint32_t group = m.GroupOf(a, shared);

    const uint32_t index = m.AllocateSlot();
    auto [c, row] = m.AllocateRow(a, group, index);
    for (const Column& col : a->columns) {
        const void* value = nullptr;
        for (int i = 0; i < count; ++i) {
            if (types[i] == col.type) value = values[i];
        }
        if (value) {
            InfoOf(col.type).copyConstruct(m.At(c, col, row), value);
        } else {
            InfoOf(col.type).defaultConstruct(m.At(c, col, row));
        }
    }
    ++_liveCount;
    return {index, m.slots[index].generation};
}

// The copy lands in the source's own group, so shared values need no lookup. Columns go through
// copyConstruct instead of memcpy because both rows stay alive and each must own its heap memory.
Entity EntityManager::Instantiate(Entity source) {
    if (!Exists(source)) return {};
    Impl& m = *_impl;
    const uint32_t index = m.AllocateSlot();
    const EntitySlot from = m.slots[source.Index];
    Chunk* src = m.chunks[from.chunk];
    auto [c, row] = m.AllocateRow(src->archetype, src->group, index);
    for (const Column& col : c->archetype->columns)
        InfoOf(col.type).copyConstruct(m.At(c, col, row), m.At(src, col, from.row));
    ++_liveCount;
    return {index, m.slots[index].generation};
}

void EntityManager::DestroyEntity(Entity e) {
    if (!Exists(e)) return;
    Impl& m = *_impl;
    // The reference stays valid because nothing below adds slots. The values are destroyed while
    // the row still holds them, before ReleaseRow copies another row over it.
    EntitySlot& s = m.slots[e.Index];
    Chunk* c = m.chunks[s.chunk];
    m.DestroyRows(c, s.row, s.row + 1);
    m.ReleaseRow(c, s.row);
    s.chunk = kNoChunk;
    // Skip 0 on wrap-around: it would make the null handle valid.
    if (++s.generation == 0) s.generation = 1;
    // After {7, 3} is destroyed, slot 7 holds generation 4, so the old handle fails Exists and the
    // next entity in the slot gets {7, 4}.
    m.freeSlots.push_back(e.Index);
    --_liveCount;
}

void EntityManager::AddRaw(Entity e, ComponentTypeId type, const void* value) {
    if (!Exists(e)) return;
    Impl& m = *_impl;
    const EntitySlot s = m.slots[e.Index];
    Chunk* c = m.chunks[s.chunk];
    Archetype* a = c->archetype;
    const auto& info = InfoOf(type);
    if (a->mask.test(type)) {
        if (info.kind == ComponentKind::Data && info.size > 0) {
            void* p = m.At(c, a->columns[static_cast<size_t>(a->columnOf[type])], s.row);
            // Constructing onto a live value would leak what it holds, so the old one is destroyed
            // first.
            if (info.destroy) info.destroy(p);
            info.copyConstruct(p, value);
        } else if (info.kind == ComponentKind::Shared) {
            const uint32_t id = m.SharedId(type, value, true);
            const auto values = m.SharedValuesOf(s);
            // The entity is already in the right group; without this return Move would shift its
            // row within that group for nothing.
            if (values[static_cast<size_t>(a->sharedSlotOf[type])] == id) return;
            const uint32_t group = m.GroupOf(a, m.Reslot(a, values, a, type, id));
            m.Move(e.Index, a, group, 0, nullptr);
        }
        return;
    }
    ComponentMask mask = a->mask;
    mask.set(type);
    Archetype* to = m.GetArchetype(mask);
    const uint32_t id = info.kind == ComponentKind::Shared ? m.SharedId(type, value, true) : 0;
    const uint32_t group = m.GroupOf(to, m.Reslot(a, m.SharedValuesOf(s), to, type, id));
    m.Move(e.Index, to, group, type, value);
}

void EntityManager::RemoveRaw(Entity e, ComponentTypeId type) {
    if (!HasRaw(e, type)) return;
    Impl& m = *_impl;
    const EntitySlot s = m.slots[e.Index];
    Archetype* a = m.chunks[s.chunk]->archetype;
    ComponentMask mask = a->mask;
    mask.reset(type);
    Archetype* to = m.GetArchetype(mask);
    // kMaxComponentTypes is above every id in a mask, so Reslot replaces nothing and carries over
    // the remaining shared ids.
    const uint32_t group = m.GroupOf(to, m.Reslot(a, m.SharedValuesOf(s), to, kMaxComponentTypes, 0));
    m.Move(e.Index, to, group, 0, nullptr);
}

bool EntityManager::HasRaw(Entity e, ComponentTypeId type) const {
    if (!Exists(e)) return false;
    return _impl->chunks[_impl->slots[e.Index].chunk]->archetype->mask.test(type);
}

// Tags and shared types have no column, so they give nullptr even when the entity has them.
void* EntityManager::GetRaw(Entity e, ComponentTypeId type) {
    if (!Exists(e)) return nullptr;
    const EntitySlot& s = _impl->slots[e.Index];
    Chunk* c = _impl->chunks[s.chunk];
    const int16_t col = c->archetype->columnOf[type];
    if (col < 0) return nullptr;
    return _impl->At(c, c->archetype->columns[static_cast<size_t>(col)], s.row);
}

// The pointer aims at the value shared by the whole group. Each value has its own allocation, so
// growth of the table does not move it.
const void* EntityManager::GetSharedRaw(Entity e, ComponentTypeId type) const {
    if (!Exists(e)) return nullptr;
    const EntitySlot& s = _impl->slots[e.Index];
    Chunk* c = _impl->chunks[s.chunk];
    const int16_t slot = c->archetype->sharedSlotOf[type];
    if (slot < 0) return nullptr;
    return _impl->shared[type].values[c->archetype->groups[c->group].sharedValues[static_cast<size_t>(slot)]];
}

std::vector<const void*> EntityManager::UniqueSharedRaw(ComponentTypeId type) const {
    SharedTable& t = _impl->Table(type);
    std::vector<const void*> out;
    // With refs of {0, 3, 0, 1} the values 0, 1 and 3 are returned: the default is listed even
    // when unused, and other values without rows are skipped.
    for (size_t i = 0; i < t.values.size(); ++i) {
        if (i == 0 || t.refs[i] > 0) out.push_back(t.values[i]);
    }
    return out;
}

size_t EntityManager::MemoryBytes() const {
    size_t bytes = _impl->slots.capacity() * sizeof(EntitySlot) + _impl->freeSlots.capacity() * sizeof(uint32_t);
    for (const Chunk* c : _impl->chunks) {
        if (c) bytes += c->archetype->chunkBytes + sizeof(Chunk);
    }
    return bytes;
}

void EntityManager::Clear() {
    Impl& m = *_impl;
    for (uint32_t i = 0; i < m.slots.size(); ++i) {
        if (m.slots[i].chunk != kNoChunk) DestroyEntity({i, m.slots[i].generation});
    }
}

// --- queries ---

uint32_t EntityQuery::FindShared(ComponentTypeId type, const void* value) const {
    return _manager->_impl->SharedId(type, value, false);
}

void EntityQuery::Refresh() const {
    const auto& all = _manager->_impl->archetypes;
    // Archetypes are only ever added, so their count serves as the version of the cached list.
    if (_archetypeVersion == all.size()) return;
    _archetypes.clear();
    for (const auto& a : all) {
        if ((a->mask & _all) == _all && (a->mask & _none).none()) _archetypes.push_back(a.get());
    }
    _archetypeVersion = static_cast<uint32_t>(all.size());
}

std::vector<ChunkView> EntityQuery::Chunks() const {
    std::vector<ChunkView> out;
    if (!_manager) return out;
    Refresh();
    int64_t base = 0;
    for (Archetype* a : _archetypes) {
        int16_t slot = -1;
        if (_hasFilter) {
            slot = a->sharedSlotOf[_filterType];
            if (slot < 0) continue;
        }
        for (const ChunkGroup& g : a->groups) {
            if (_hasFilter && g.sharedValues[static_cast<size_t>(slot)] != _filterValue) continue;
            for (Chunk* c : g.chunks) {
                if (c->count == 0) continue;
                // The base is the number of rows in the chunks listed before: chunks of 100 and 40
                // rows get 0 and 100, and the next gets 140.
                out.emplace_back(_manager, c, base);
                base += c->count;
            }
        }
    }
    return out;
}

int64_t EntityQuery::Count() const {
    int64_t n = 0;
    for (const ChunkView& c : Chunks()) n += c.Count();
    return n;
}

std::vector<Entity> EntityQuery::Entities() const {
    std::vector<Entity> out;
    for (const ChunkView& c : Chunks()) {
        for (int r = 0; r < c.Count(); ++r) out.push_back(c.EntityAt(r));
    }
    return out;
}

// The chunk stores just the slot index, so the handle's generation is read from the slot table.
Entity ChunkView::EntityAt(int row) const {
    const uint32_t index = _chunk->EntityIndices()[row];
    return {index, _manager->_impl->slots[index].generation};
}

// The chunk's archetype must carry the type: unlike GetSharedRaw, this does not check for a slot
// of -1.
const void* ChunkView::SharedRaw(ComponentTypeId type) const {
    const int16_t slot = _chunk->archetype->sharedSlotOf[type];
    const uint32_t id = _chunk->archetype->groups[_chunk->group].sharedValues[static_cast<size_t>(slot)];
    return _manager->_impl->shared[type].values[id];
}

}  // namespace shoal::ecs
