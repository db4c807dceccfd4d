#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/Chunk.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityQuery.h"

namespace shoal::ecs {

// The entity store: entities are rows of chunks, one chunk per archetype (set of component types) and
// combination of shared values, each component a column (see Chunk.h).
//
// Threads: structural changes (create, destroy, add or remove components, change a shared value) are
// for the main thread and never while a query's chunks are being walked; jobs record them in an
// EntityCommandBuffer instead. Jobs may read and write component values of the rows they own.
//
// Operations on an entity that no longer exists do nothing (reads return nullptr/false), so a fish
// destroyed twice in one frame is harmless.
class EntityManager {
public:
    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // A new entity with exactly these components (data, tag, shared values or DynamicBuffer<...>).
    template <typename... Ts>
    Entity CreateEntity(const Ts&... components) {
        const ComponentTypeId types[] = {TypeId<Ts>()..., 0};
        const void* values[] = {static_cast<const void*>(&components)..., nullptr};
        return CreateRaw(types, values, static_cast<int>(sizeof...(Ts)));
    }
    // A copy of an entity with all its components and shared values (a template's instance).
    Entity Instantiate(Entity source);
    void DestroyEntity(Entity e);
    bool Exists(Entity e) const;

    // Adds the component, or overwrites its value when the entity already has it (for a shared component
    // this moves the entity to the group of the new value).
    template <typename T>
    void AddComponent(Entity e, const T& value = T{}) {
        AddRaw(e, TypeId<T>(), &value);
    }
    template <typename T>
    void SetComponent(Entity e, const T& value) {
        AddRaw(e, TypeId<T>(), &value);
    }
    template <typename T>
    void RemoveComponent(Entity e) {
        RemoveRaw(e, TypeId<T>());
    }
    template <typename T>
    bool HasComponent(Entity e) const {
        return HasRaw(e, TypeId<T>());
    }
    // The entity's data component, or nullptr when it has none or is gone.
    template <typename T>
    T* TryGetComponent(Entity e) {
        return static_cast<T*>(GetRaw(e, TypeId<T>()));
    }
    template <typename T>
    T& GetComponent(Entity e) {
        T* p = TryGetComponent<T>(e);
        assert(p && "entity lacks the component");
        return *p;
    }
    template <typename T>
    const T* TryGetSharedComponent(Entity e) const {
        static_assert(SharedComponent<T>);
        return static_cast<const T*>(GetSharedRaw(e, TypeId<T>()));
    }

    // Per-entity lists: DynamicBuffer<T> is the component type.
    template <typename T, int N = 8>
    DynamicBuffer<T, N>& AddBuffer(Entity e) {
        if (!HasComponent<DynamicBuffer<T, N>>(e)) AddComponent(e, DynamicBuffer<T, N>{});
        return GetComponent<DynamicBuffer<T, N>>(e);
    }
    template <typename T, int N = 8>
    DynamicBuffer<T, N>* TryGetBuffer(Entity e) {
        return TryGetComponent<DynamicBuffer<T, N>>(e);
    }

    // Every distinct value of a shared component: the default value T{} first, then each other value some
    // entity carries now, in the order the values first appeared.
    template <typename T>
    std::vector<T> UniqueSharedValues() const {
        static_assert(SharedComponent<T>);
        std::vector<T> out;
        for (const void* v : UniqueSharedRaw(TypeId<T>())) out.push_back(*static_cast<const T*>(v));
        return out;
    }

    // A query over entities having all of Ts; narrow it with With/Without/SetSharedFilter.
    template <typename... Ts>
    EntityQuery Query() {
        EntityQuery q(this);
        if constexpr (sizeof...(Ts) > 0) q.With<Ts...>();
        return q;
    }

    int64_t EntityCount() const { return _liveCount; }
    // Bytes the store holds for entities: chunk memory plus the handle table.
    size_t MemoryBytes() const;
    // Destroys every entity (the chunks go with them).
    void Clear();

    // Type-erased forms behind the templates (and the command buffer).
    Entity CreateRaw(const ComponentTypeId* types, const void* const* values, int count);
    void AddRaw(Entity e, ComponentTypeId type, const void* value);
    void RemoveRaw(Entity e, ComponentTypeId type);
    bool HasRaw(Entity e, ComponentTypeId type) const;
    void* GetRaw(Entity e, ComponentTypeId type);
    const void* GetSharedRaw(Entity e, ComponentTypeId type) const;
    std::vector<const void*> UniqueSharedRaw(ComponentTypeId type) const;

private:
    friend class EntityQuery;
    friend class ChunkView;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int64_t _liveCount = 0;
};

template <typename T>
const T& ChunkView::Shared() const {
    static_assert(SharedComponent<T>);
    return *static_cast<const T*>(SharedRaw(TypeId<T>()));
}

}  // namespace shoal::ecs
