/*
 * Turns a C++ type into a small numeric id plus a table of function pointers, so that code holding
 * only the id can construct, copy, compare and destroy values. TypeId builds the table with
 * MakeInfo on the first call for a type and registers it; later calls return the stored id.
 */
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

#include "platform/ecs/ComponentTraits.h"
#include "platform/ecs/DynamicBuffer.h"

namespace shoal::ecs {

// Type ids index the bits of ComponentMask, so a usable id must stay below this bound.
inline constexpr int kMaxComponentTypes = 128;
using ComponentTypeId = uint16_t;
using ComponentMask = std::bitset<kMaxComponentTypes>;

enum class ComponentKind : uint8_t { Data, Tag, Shared };

// What the store needs to know to keep a component type without knowing it at compile time.
struct ComponentInfo {
    ComponentTypeId id = 0;
    ComponentKind kind = ComponentKind::Data;
    uint32_t size = 0;
    uint32_t align = 1;
    std::string_view name;
    void (*copyConstruct)(void* dst, const void* src) = nullptr;
    void (*destroy)(void* p) = nullptr;                      // null when trivially destructible
    bool (*equals)(const void* a, const void* b) = nullptr;  // shared only
    void (*defaultConstruct)(void* dst) = nullptr;
};

namespace detail {
ComponentTypeId RegisterComponent(const ComponentInfo& info);
const ComponentInfo& InfoOf(ComponentTypeId id);

template <typename T>
constexpr std::string_view TypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    return p;
}

// T must be default and copy constructible, since both lambdas are instantiated for it. The id
// keeps 0 here; TypeId takes the one RegisterComponent returns.
template <typename T>
ComponentInfo MakeInfo() {
    ComponentInfo info;
    info.kind =
        SharedComponent<T> ? ComponentKind::Shared : (kIsTagComponent<T> ? ComponentKind::Tag : ComponentKind::Data);
    // An empty struct has sizeof 1 in C++, so the 0 for tags must be set explicitly.
    info.size = info.kind == ComponentKind::Tag ? 0 : static_cast<uint32_t>(sizeof(T));
    info.align = static_cast<uint32_t>(alignof(T));
    info.name = TypeName<T>();
    info.copyConstruct = [](void* dst, const void* src) { new (dst) T(*static_cast<const T*>(src)); };
    info.defaultConstruct = [](void* dst) { new (dst) T(); };
    if constexpr (!std::is_trivially_destructible_v<T>) {
        info.destroy = [](void* p) { static_cast<T*>(p)->~T(); };
    }
    if constexpr (SharedComponent<T>) {
        info.equals = [](const void* a, const void* b) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        };
    }
    return info;
}
}  // namespace detail

// The run-wide id of a component type, made on first use (thread-safe).
template <typename T>
ComponentTypeId TypeId() {
    static const ComponentTypeId id = detail::RegisterComponent(detail::MakeInfo<std::remove_cv_t<T>>());
    return id;
}

}  // namespace shoal::ecs
