/*
 * Plays the jaw's bite and chew as tween sequences that swing its local z angle around the rest
 * pose stored in Awake and end back on it. Both raise `_busy` at the start and lower it in the
 * sequence's last callback; a bite gives way to a running movement, while a chew replaces it. Each
 * sequence is targeted at the jaw's transform, the key by which StopAll finds it.
 */
#include "actors/SharkHead.h"

#include "platform/Random.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace shoal {
void SharkHead::Awake() {
    _startLocalEulerAngles = transform().localEulerAngles();
}

void SharkHead::OnDestroy() {
    // The sequence's callback captures `this`, so it must be killed before the object goes.
    StopAll();
}

// The jaw opens away from where it rests: −1 when the rest angle lies below the current one.
float SharkHead::Side() const {
    return _startLocalEulerAngles.z < transform().localEulerAngles().z ? -1.0f : 1.0f;
}

float3 SharkHead::WithZ(float z) const {
    const float3 now = transform().localEulerAngles();
    return float3(now.x, now.y, z);
}

void SharkHead::Eat() {
    if (_busy) return;
    _busy = true;
    StopAll();
    const float s = Side();
    const float start = _startLocalEulerAngles.z;
    Transform& jaw = transform();
    const float r1 = Random::Range(5.0f, 10.0f);
    const float r2 = Random::Range(-10.0f, -5.0f);
    const float r3 = Random::Range(2.0f, 10.0f);
    // Each target is measured from the rest angle, not from the one before: with rest 0, s 1 and
    // draws 8, -6 and 4 the jaw turns to 8, -6, 4 and back to 0 in 0.45 s.
    Tweens::NewSequence()
        .Append(Tweens::LocalRotate(jaw, WithZ(start + s * r1), 0.1f))
        .Append(Tweens::LocalRotate(jaw, WithZ(start + s * r2), 0.15f))
        .Append(Tweens::LocalRotate(jaw, WithZ(start + s * r3), 0.1f))
        .Append(Tweens::LocalRotate(jaw, _startLocalEulerAngles, 0.1f))
        .AppendCallback([this] { _busy = false; })
        .SetTarget(&jaw);
}

void SharkHead::LongEat() {
    StopAll();
    // A bite asked for while the jaw chews is ignored, as during a bite.
    _busy = true;
    const float s = Side();
    const float start = _startLocalEulerAngles.z;
    Transform& jaw = transform();
    Sequence chew = Tweens::NewSequence();
    // Three pairs of opposite swings at 0.6 s a pair, then one smaller swing and the return: 2.4 s
    // in all.
    for (int i = 0; i < 3; ++i) {
        chew.Append(Tweens::LocalRotate(jaw, WithZ(start + s * Random::Range(10.0f, 20.0f)), 0.3f));
        chew.Append(Tweens::LocalRotate(jaw, WithZ(start + s * Random::Range(-20.0f, -10.0f)), 0.3f));
    }
    chew.Append(Tweens::LocalRotate(jaw, WithZ(start + s * Random::Range(5.0f, 15.0f)), 0.3f))
        .Append(Tweens::LocalRotate(jaw, _startLocalEulerAngles, 0.3f))
        .AppendCallback([this] { _busy = false; })
        .SetTarget(&jaw);
}

void SharkHead::StopAll() {
    Tweens::Kill(&transform());
}

}  // namespace shoal
