#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

// Makes a map creature roam a square around a centre: it turns towards a random target, swims
// there, and picks the next one on arrival or when its time is up. A follower copies its
// leader's targets, keeping its offset.
class MoveToRandom : public Component {
public:
    bool AutoCenter = false;  // take the own position as Center at first activation
    float3 Center{0, 0, 0};
    float MoveRadius = 200;  // half size of the roaming square
    float MoveSpeed = 1;     // units per second
    float RotateSpeed = 1;   // radians per second
    MoveToRandom* Follow = nullptr;
    bool RandomSize = false;
    bool SinXSize = false;  // pulse the x scale

    void ResetTarget();

    const float3& target() const { return _target; }
    float timeToMove() const { return _timeToMove; }

protected:
    void Start() override;
    void Update() override;

private:
    float3 _target{0, 0, 0};
    float3 _scale{1, 1, 1};
    float _timer = 0;
    float _timeToMove = 0;
    float _timerSpeed = 1;
    float _shift = 0;
};

}  // namespace shoal
