#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ecs/ComponentType.h"

namespace shoal::ecs::detail {

struct Archetype;

// One block of entities of one archetype and one combination of shared values. Each component is a
// contiguous column (structure of arrays); rows 0..count-1 are live, removal moves the last row into
// the hole.
struct Chunk {
    Archetype* archetype = nullptr;
    uint32_t group = 0;  // index of the archetype's shared-value group
    uint32_t id = 0;     // index in the store's chunk table
    uint32_t count = 0;
    uint32_t capacity = 0;
    std::byte* data = nullptr;

    uint32_t* EntityIndices() const { return reinterpret_cast<uint32_t*>(data); }
};

struct Column {
    ComponentTypeId type = 0;
    uint32_t size = 0;
    uint32_t offset = 0;  // byte offset of the column inside a chunk's data
};

struct ChunkGroup {
    std::vector<uint32_t> sharedValues;  // one value id per shared type of the archetype, in type order
    std::vector<Chunk*> chunks;
    size_t firstNotFull = 0;
};

struct Archetype {
    ComponentMask mask;
    std::vector<Column> columns;               // data components, in type-id order
    std::vector<ComponentTypeId> sharedTypes;  // in type-id order
    int16_t columnOf[kMaxComponentTypes];      // index into columns, or -1
    int16_t sharedSlotOf[kMaxComponentTypes];  // index into sharedTypes, or -1
    uint32_t capacity = 0;
    size_t chunkBytes = 0;
    std::vector<ChunkGroup> groups;
};

}  // namespace shoal::ecs::detail
