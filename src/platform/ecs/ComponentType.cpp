#include "platform/ecs/ComponentType.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <mutex>

#include "platform/Log.h"

namespace shoal::ecs::detail {
namespace {

struct Registry {
    std::mutex mutex;
    std::array<ComponentInfo, kMaxComponentTypes> infos{};
    int count = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

ComponentTypeId RegisterComponent(const ComponentInfo& info) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.count >= kMaxComponentTypes) {
        // A fixed mask keeps archetype lookups cheap; running out is a build-time mistake, not input.
        Log::Warning("[ecs] too many component types");
        std::abort();
    }
    const auto id = static_cast<ComponentTypeId>(r.count++);
    r.infos[id] = info;
    r.infos[id].id = id;
    return id;
}

const ComponentInfo& InfoOf(ComponentTypeId id) {
    // Entries are written once, before their id is handed out, so reading needs no lock.
    return registry().infos[id];
}

}  // namespace shoal::ecs::detail
