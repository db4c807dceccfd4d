#pragma once

#include <type_traits>

namespace shoal::ecs {

// How the store keeps a component type, decided by the type itself:
// - shared: declare `static constexpr bool kShared = true;` and operator==. The value is stored once per
//   chunk and entities are grouped by it (a query can filter on one value). Value-initialised T{} is the
//   default value, always listed first.
// - tag: an empty struct; marks an entity, takes no memory.
// - data: anything else; must be trivially copyable (it is moved with memcpy), except DynamicBuffer.
template <typename T>
concept SharedComponent = requires {
    { T::kShared } -> std::convertible_to<bool>;
}
&&T::kShared;

template <typename T>
inline constexpr bool kIsTagComponent = std::is_empty_v<T> && !SharedComponent<T>;

}  // namespace shoal::ecs
