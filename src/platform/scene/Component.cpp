/*
 * Switches a component on and off, and hands its timed work to the Scheduler with the component as
 * owner, so CancelOwner can find it later.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scheduler.h"

namespace shoal {

Transform& Component::transform() const {
    return _owner->transform();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyed && !_owner->destroyed() && _owner->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; PropagateActivity reads it on activation.
    if (!_owner->activeInHierarchy()) return;
    if (enabled && !_live) {
        // Set before the callback, so a SetEnabled call made inside OnEnable still gets its
        // matching OnDisable.
        _live = true;
        OnEnable();
    } else if (!enabled && _live) {
        _live = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return Scheduler::Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    Scheduler::CancelOwner(this);
}

uint64_t Component::Invoke(double seconds, std::function<void()> call) {
    return Scheduler::After(seconds, std::move(call), this);
}

}  // namespace shoal
