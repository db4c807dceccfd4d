/*
 * Steers a companion towards a point fixed in its target's frame, moving it only along its own
 * nose, so it curves in instead of sliding sideways.
 */
#include "actors/FollowTarget.h"

#include <cmath>

#include "actors/Shark.h"
#include "actors/Steering.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace shoal {

float FollowTarget::Boost(float distance) const {
    // The + 1 inside the logarithm makes the factor exactly 1 at distance 0; at 10 units with
    // BoostFactor 20 it is about 1.23.
    return std::log(distance * distance + 1) / BoostFactor + 1;
}

void FollowTarget::Update() {
    if (!Target) return;
    const float dt = Time::DeltaTime();
    Transform& t = transform();
    const Transform& target = Target->transform();
    const float3 goal = float3(target.LocalToWorld() * float4(TargetOffset, 1.0f));
    const float3 v = goal - t.position();
    const float3 forward = steering::RotateTowards(t.forward(), v, RotateSpeed * dt);
    t.SetRotation(steering::LookAlong(forward));
    t.SetPosition(t.position() + forward * MoveSpeed * Boost(glm::length(v)) * dt);
    if (AutoScale) t.localScale = float3(Target->Size * ScaleFactor);
}

}  // namespace shoal
