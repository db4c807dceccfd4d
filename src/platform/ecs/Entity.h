#pragma once

#include <cstdint>
#include <functional>

namespace shoal::ecs {

// A stable handle to an entity: the slot index plus the slot's generation when the entity was made.
// A destroyed entity's handle never matches again, even after its slot is reused.
struct Entity {
    uint32_t Index = 0;
    uint32_t Generation = 0;  // 0 is never issued: Entity{} is the null handle

    constexpr bool IsNull() const { return Generation == 0; }
    constexpr bool operator==(const Entity&) const = default;
};

}  // namespace shoal::ecs

template <>
struct std::hash<shoal::ecs::Entity> {
    size_t operator()(const shoal::ecs::Entity& e) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(e.Generation) << 32) | e.Index);
    }
};
