#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class EntityMirror;

// Moves a boid target along a looping path and switches its entity mirror off and on: present for
// TimeLife x [0.5, 1] seconds, absent for TimeSleep x [0.5, 1], alternately, starting present.
class BoidTargetBehaviour : public Component {
public:
    float TimeLife = 10;
    float TimeSleep = 8;
    float xLength = 10, yLength = 10, zLength = 10;
    float xSpeed = 2, ySpeed = 2, zSpeed = 2;
    float timeSpeed = 1;

    int Mode() const { return _mode; }

protected:
    void Awake() override;
    void Update() override;

private:
    float3 initialPosition{0, 0, 0};
    float _time = 0;
    float _timeCheck = 0;
    int _mode = 0;  // 0 present, 1 absent
    EntityMirror* _gameEntity = nullptr;
};

}  // namespace shoal
