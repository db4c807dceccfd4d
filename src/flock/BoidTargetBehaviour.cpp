/*
 * Places the object on a sine path around the position it had in Awake, then runs a timer that
 * switches the mirror and draws the next wait whenever it expires.
 */
#include "flock/BoidTargetBehaviour.h"

#include <cmath>

#include "flock/EntityMirror.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace shoal {

void BoidTargetBehaviour::Awake() {
    initialPosition = transform().position();
    _timeCheck = Random::Range(TimeLife * 0.5f, TimeLife);
    _mode = 0;
    _gameEntity = GetComponent<EntityMirror>();
}

void BoidTargetBehaviour::Update() {
    _time += Time::DeltaTime();
    const auto t = static_cast<float>(Time::TimeSinceStart());
    transform().SetPosition(initialPosition + float3(std::sin(timeSpeed * t * xSpeed) * xLength,
                                                     std::sin(timeSpeed * t * ySpeed) * yLength,
                                                     std::cos(timeSpeed * t * zSpeed) * zLength));
    if (!(_time > _timeCheck)) return;
    const int m = _mode;
    // m is the mode being left, so the wait drawn belongs to the opposite one: leaving 0 with
    // TimeSleep 8 gives 4 to 8 seconds.
    const float d = m == 1 ? TimeLife : TimeSleep;
    _timeCheck = Random::Range(d * 0.5f, d);
    if (_gameEntity) _gameEntity->SetMirrorActive(m == 1);
    _mode = 1 - m;
    _time = 0;
}

}  // namespace shoal
