/*
 * Collects structural commands in one lane per thread and replays them on an EntityManager in
 * sort-key order. Record appends to the calling thread's lane without locking, which works because
 * lanes are indexed by thread. Playback merges the lanes, so it must not run while anything is
 * still recording.
 */
#include "platform/ecs/EntityCommandBuffer.h"

#include <algorithm>

#include "platform/ecs/EntityManager.h"
#include "platform/jobs/JobSystem.h"

namespace shoal::ecs {

EntityCommandBuffer::EntityCommandBuffer() : _lanes(static_cast<size_t>(jobs::ThreadCount())) {}

void EntityCommandBuffer::Record(int64_t sortKey, Op op, Entity e, ComponentTypeId type, const void* value,
                                 size_t size) {
    Lane& lane = _lanes[static_cast<size_t>(jobs::ThreadIndex())];
    uint32_t payload = 0;
    // The payload is an offset, not a pointer, because a later resize may move the lane's bytes.
    // With 20 bytes stored, the next value starts at (20 + 15) / 16 * 16 = 32.
    if (size > 0) {
        // Values sit 16-byte aligned so playback can hand out a pointer to them as they are.
        payload = static_cast<uint32_t>((lane.bytes.size() + 15) / 16 * 16);
        lane.bytes.resize(payload + size);
        std::memcpy(lane.bytes.data() + payload, value, size);
    }
    lane.commands.push_back({sortKey, e, payload, type, op});
}

bool EntityCommandBuffer::Empty() const {
    return Size() == 0;
}

size_t EntityCommandBuffer::Size() const {
    size_t n = 0;
    for (const Lane& lane : _lanes) n += lane.commands.size();
    return n;
}

void EntityCommandBuffer::Playback(EntityManager& manager) {
    struct Ref {
        int64_t key;
        uint32_t lane;
        uint32_t index;
    };
    std::vector<Ref> order;
    order.reserve(Size());
    for (uint32_t l = 0; l < _lanes.size(); ++l) {
        for (uint32_t i = 0; i < _lanes[l].commands.size(); ++i) order.push_back({_lanes[l].commands[i].sortKey, l, i});
    }
    // Refs enter lane by lane in recording order, so the stable sort settles equal keys by lane
    // number, then by recording order.
    std::stable_sort(order.begin(), order.end(), [](const Ref& a, const Ref& b) { return a.key < b.key; });
    alignas(16) static const std::byte kEmpty[16]{};
    for (const Ref& r : order) {
        const Lane& lane = _lanes[r.lane];
        const Command& c = lane.commands[r.index];
        switch (c.op) {
            case Op::Destroy: manager.DestroyEntity(c.entity); break;
            case Op::Add: {
                // Types of size 0 recorded no payload, so they get a dummy pointer instead of an
                // offset into bytes that may be empty.
                const void* value = detail::InfoOf(c.type).size > 0
                                        ? static_cast<const void*>(lane.bytes.data() + c.payload)
                                        : static_cast<const void*>(kEmpty);
                manager.AddRaw(c.entity, c.type, value);
                break;
            }
            case Op::Remove: manager.RemoveRaw(c.entity, c.type); break;
        }
    }
    for (Lane& lane : _lanes) {
        lane.commands.clear();
        lane.bytes.clear();
    }
}

}  // namespace shoal::ecs
