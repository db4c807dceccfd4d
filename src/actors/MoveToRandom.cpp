/*
 * Roams by turning the nose towards a target and swimming forward until it is within 0.1 units or
 * the time is up, when ResetTarget chooses again.
 */
#include "actors/MoveToRandom.h"

#include <cmath>

#include "actors/Steering.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace shoal {

void MoveToRandom::Start() {
    if (AutoCenter) Center = transform().position();
    if (RandomSize) transform().localScale = float3(Random::Range(0.7f, 1.3f));
    _shift = Random::Range(0.0f, 4.0f);
    ResetTarget();
}

void MoveToRandom::ResetTarget() {
    const float3 position = transform().position();
    if (Follow) {
        // Shifts the leader's target by the present offset: leader at x 10, follower at 13 and
        // target 50 give 53.
        _target = Follow->_target + position - Follow->transform().position();
        _timeToMove = Follow->_timeToMove;
    } else {
        const float u = Random::Range(-MoveRadius, MoveRadius);
        const float w = Random::Range(-MoveRadius, MoveRadius);
        _target = float3(Center.x + u, position.y, Center.z + w);
        _timeToMove = Random::Range(10.0f, 20.0f);
    }
    _timer = 0;
}

void MoveToRandom::Update() {
    const float dt = Time::DeltaTime();
    Transform& t = transform();
    const float3 forward = steering::RotateTowards(t.forward(), _target - t.position(), RotateSpeed * dt);
    t.SetRotation(steering::LookAlong(forward));
    t.SetPosition(t.position() + forward * MoveSpeed * dt);
    _timer += dt * _timerSpeed;
    if (SinXSize) {
        // Swings x between 0.8 and 1.2, with _shift putting creatures out of step; the whole local
        // scale is then overwritten, y and z staying 1.
        _scale.x = 1 + 0.2f * std::sin(2 * _timer + _shift);
        t.localScale = _scale;
    }
    if (glm::distance(t.position(), _target) < 0.1f || _timer >= _timeToMove) ResetTarget();
}

}  // namespace shoal
