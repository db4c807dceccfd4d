#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ecs/Chunk.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Disabled.h"
#include "platform/ecs/Entity.h"

namespace shoal::ecs {

class EntityManager;

// One chunk as a query hands it out: `Count()` rows whose component columns are plain arrays, and the
// index of its first row in the query's order (rows of later chunks follow on).
class ChunkView {
public:
    ChunkView() = default;
    ChunkView(const EntityManager* manager, detail::Chunk* chunk, int64_t baseIndex)
        : _manager(manager), _chunk(chunk), _base(baseIndex) {}

    int Count() const { return static_cast<int>(_chunk->count); }
    int64_t BaseIndex() const { return _base; }

    template <typename T>
    bool Has() const {
        const auto id = TypeId<T>();
        return _chunk->archetype->mask.test(id);
    }
    // The column of a data component (nullptr when the chunk has none). Writing through it is fine from
    // a job that owns the rows it writes.
    template <typename T>
    T* Column() const {
        const int16_t c = _chunk->archetype->columnOf[TypeId<T>()];
        return c < 0 ? nullptr : reinterpret_cast<T*>(_chunk->data + _chunk->archetype->columns[c].offset);
    }
    template <typename T>
    std::span<T> Span() const {
        T* p = Column<T>();
        return p ? std::span<T>(p, _chunk->count) : std::span<T>();
    }
    // The chunk's value of a shared component (it must have one).
    template <typename T>
    const T& Shared() const;

    Entity EntityAt(int row) const;

private:
    const void* SharedRaw(ComponentTypeId type) const;

    const EntityManager* _manager = nullptr;
    detail::Chunk* _chunk = nullptr;
    int64_t _base = 0;
};

// The entities that have all of one set of components and none of another, optionally narrowed to one
// value of one shared component. Iteration order is stable (archetypes, then chunks, then rows in
// creation order) and is what "index" means for a job over a query. Build with EntityManager::Query.
class EntityQuery {
public:
    EntityQuery() = default;
    explicit EntityQuery(EntityManager* manager) : _manager(manager) { _none.set(TypeId<Disabled>()); }

    template <typename... Ts>
    EntityQuery& With() {
        (_all.set(TypeId<Ts>()), ...);
        (_none.reset(TypeId<Ts>()), ...);
        _archetypeVersion = ~0u;
        return *this;
    }
    template <typename... Ts>
    EntityQuery& Without() {
        (_none.set(TypeId<Ts>()), ...);
        _archetypeVersion = ~0u;
        return *this;
    }
    // Only entities whose shared T equals value. A value no entity ever had matches nothing.
    template <typename T>
    EntityQuery& SetSharedFilter(const T& value) {
        static_assert(SharedComponent<T>);
        _filterType = TypeId<T>();
        _filterValue = FindShared(_filterType, &value);
        _hasFilter = true;
        return *this;
    }
    EntityQuery& ResetFilter() {
        _hasFilter = false;
        return *this;
    }

    int64_t Count() const;
    std::vector<ChunkView> Chunks() const;  // non-empty chunks only, with their base indices
    std::vector<Entity> Entities() const;

    template <typename F>
    void ForEachChunk(F&& f) const {
        for (const ChunkView& c : Chunks()) f(c);
    }

private:
    uint32_t FindShared(ComponentTypeId type, const void* value) const;
    void Refresh() const;
    bool Matches(const detail::Chunk& chunk) const;

    EntityManager* _manager = nullptr;
    ComponentMask _all;
    ComponentMask _none;
    bool _hasFilter = false;
    ComponentTypeId _filterType = 0;
    uint32_t _filterValue = 0;
    mutable uint32_t _archetypeVersion = ~0u;
    mutable std::vector<detail::Archetype*> _archetypes;
};

}  // namespace shoal::ecs
