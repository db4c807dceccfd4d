#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class Shark;

// A companion that swims after a shark (the seal's baby): towards a point in the shark's own
// frame, faster the further it lags.
class FollowTarget : public Component {
public:
    Shark* Target = nullptr;
    float3 TargetOffset{0, 0, 0};  // in the target's local frame
    float MoveSpeed = 1;
    float BoostFactor = 20;
    float RotateSpeed = 1;
    bool AutoScale = false;  // local scale = the target's Size × ScaleFactor
    float ScaleFactor = 1;

    // The speed factor for a follower `distance` units from its goal: ln(d² + 1) / BoostFactor + 1.
    float Boost(float distance) const;

protected:
    void Update() override;
};

}  // namespace shoal
