/*
 * Ties a sphere to the trigger system: a nonzero _id means joined, and the world-space getters and
 * HasBody() feed its passes.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace shoal {

SphereCollider::~SphereCollider() {
    // A nonzero id means OnDisable has not run since joining; Forget drops the system's pointer
    // without raising Exit.
    if (_id != 0 && TriggerSystem::Exists()) TriggerSystem::Current().Forget(*this);
}

float3 SphereCollider::WorldCenter() const {
    const Transform& t = transform();
    if (center == float3(0)) return t.position();
    return float3(t.LocalToWorld() * float4(center, 1.0f));
}

float SphereCollider::WorldRadius() const {
    const float3 s = glm::abs(transform().lossyScale());
    // Scale (1, -3, 2) with radius 0.5 gives 1.5.
    return radius * std::max({s.x, s.y, s.z});
}

bool SphereCollider::HasBody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Rigidbody>()) return true;
    }
    return false;
}

void SphereCollider::OnEnable() {
    _id = TriggerSystem::Current().Join(*this);
}

void SphereCollider::OnDisable() {
    if (_id == 0) return;
    TriggerSystem::Current().Leave(*this);
    // Cleared only after Leave, which finds the contacts by id().
    _id = 0;
}

}  // namespace shoal
