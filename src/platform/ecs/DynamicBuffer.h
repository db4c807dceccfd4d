#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace shoal::ecs {

// A per-entity list whose first N elements live inside the entity's chunk row; more spill to the heap.
// It is a component type of its own: add DynamicBuffer<UvBuffer> to an entity and get it back with
// GetBuffer<UvBuffer>(). T must be trivially copyable. The store moves it with memcpy, so it never
// points into itself (an empty heap pointer means "inline").
template <typename T, int N = 8>
class DynamicBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "buffer elements are moved with memcpy");

public:
    using value_type = T;
    static constexpr int kInlineCapacity = N;

    DynamicBuffer() = default;
    DynamicBuffer(const DynamicBuffer& other) { CopyFrom(other); }
    DynamicBuffer& operator=(const DynamicBuffer& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    ~DynamicBuffer() { std::free(_heap); }

    int Length() const { return static_cast<int>(_size); }
    int Capacity() const { return static_cast<int>(_capacity); }
    bool IsInline() const { return _heap == nullptr; }
    T* data() { return _heap ? _heap : reinterpret_cast<T*>(_inline); }
    const T* data() const { return _heap ? _heap : reinterpret_cast<const T*>(_inline); }
    T* begin() { return data(); }
    T* end() { return data() + _size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _size; }
    T& operator[](int i) { return data()[i]; }
    const T& operator[](int i) const { return data()[i]; }

    void Add(const T& value) {
        if (_size == _capacity) Reserve(static_cast<int>(_capacity * 2));
        new (data() + _size) T(value);
        ++_size;
    }
    void Clear() { _size = 0; }
    void Reserve(int capacity) {
        if (capacity <= static_cast<int>(_capacity)) return;
        T* grown = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(capacity)));
        if (!grown) throw std::bad_alloc();
        std::memcpy(static_cast<void*>(grown), static_cast<const void*>(data()), sizeof(T) * _size);
        std::free(_heap);
        _heap = grown;
        _capacity = static_cast<uint32_t>(capacity);
    }

private:
    void CopyFrom(const DynamicBuffer& other) {
        Reserve(other.Length());
        std::memcpy(static_cast<void*>(data()), static_cast<const void*>(other.data()), sizeof(T) * other._size);
        _size = other._size;
    }

    uint32_t _size = 0;
    uint32_t _capacity = N;
    T* _heap = nullptr;
    alignas(T) unsigned char _inline[sizeof(T) * N];
};

}  // namespace shoal::ecs
