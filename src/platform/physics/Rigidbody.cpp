/*
 * Switching a body on or off makes the next trigger pass recompute every collider's HasBody().
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/TriggerSystem.h"

namespace shoal {

void Rigidbody::OnEnable() {
    TriggerSystem::Current().BodiesChanged();
}

void Rigidbody::OnDisable() {
    if (TriggerSystem::Exists()) TriggerSystem::Current().BodiesChanged();
}

}  // namespace shoal
