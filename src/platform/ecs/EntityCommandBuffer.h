#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"

namespace shoal::ecs {

class EntityManager;

// Structural changes recorded now and applied later, in one go, on the main thread. Any pool thread may
// record at the same time (each writes its own lane). Playback applies the commands ordered by their
// sort key (give each the index of the entity it was recorded for), so the result does not depend on
// how the work was split over threads; commands with equal keys keep their order within one thread.
// Commands on entities that are gone by then do nothing: destroying twice is harmless.
class EntityCommandBuffer {
public:
    EntityCommandBuffer();

    void DestroyEntity(int64_t sortKey, Entity e) { Record(sortKey, Op::Destroy, e, 0, nullptr, 0); }

    template <typename T>
    void AddComponent(int64_t sortKey, Entity e, const T& value = T{}) {
        static_assert(std::is_trivially_copyable_v<T>, "recorded values are copied as bytes");
        Record(sortKey, Op::Add, e, TypeId<T>(), &value, std::is_empty_v<T> ? 0 : sizeof(T));
    }
    template <typename T>
    void RemoveComponent(int64_t sortKey, Entity e) {
        Record(sortKey, Op::Remove, e, TypeId<T>(), nullptr, 0);
    }

    bool Empty() const;
    size_t Size() const;
    // Applies every command and empties the buffer. Main thread, after the recording jobs finished.
    void Playback(EntityManager& manager);

private:
    enum class Op : uint8_t { Destroy, Add, Remove };
    struct Command {
        int64_t sortKey;
        Entity entity;
        uint32_t payload;
        ComponentTypeId type;
        Op op;
    };
    struct Lane {
        std::vector<Command> commands;
        std::vector<std::byte> bytes;
    };
    void Record(int64_t sortKey, Op op, Entity e, ComponentTypeId type, const void* value, size_t size);

    std::vector<Lane> _lanes;
};

}  // namespace shoal::ecs
