#pragma once

#include <cstddef>
#include <functional>

#include "platform/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenProperty.h"

namespace shoal {

class Transform;

// The tween engine: factories for every kind of tween and the per-frame update. Tweens are
// pooled; once the pool has grown to the busiest moment, creating and running tweens allocates
// nothing (callbacks up to two pointers of captures fit std::function's inline buffer).
//
// A tween made during a frame gets its first step in that frame's tween phase.
class Tweens {
public:
    // Transforms. Rotations are Euler angles in degrees, interpolated angle by angle (so a turn
    // of 360 degrees spins once). All link the transform's object.
    static Tween Move(Transform& transform, const float3& to, float duration);
    static Tween LocalMove(Transform& transform, const float3& to, float duration);
    static Tween Scale(Transform& transform, const float3& to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    static Tween Rotate(Transform& transform, const float3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& transform, const float3& eulerDegrees, float duration);

    // Shakes the local position around its start and returns to it. `vibrato`: direction
    // changes per second; `randomness`: 0..180 degrees of deviation between them; `snapping`:
    // whole units only; `fadeOut`: the strength falls to 0 by the end.
    static Tween ShakePosition(Transform& transform, float duration, const float3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    // Swings the local scale away from its start and back, `vibrato` times, decaying.
    static Tween PunchScale(Transform& transform, const float3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    // Moves to `to` (local position) in `jumps` hops of height `power` along y.
    static Tween LocalJump(Transform& transform, const float3& to, float power, int jumps, float duration);
    static Tween Jump(Transform& transform, const float3& to, float power, int jumps, float duration);

    // Numbers. The getter forms read the start value when the tween starts.
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
    // Integer values: the setter sees the rounded interpolation, once per change and at the end.
    static Tween Int(int from, int to, float duration, std::function<void(int)> setter);
    static Tween ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                         float duration);
    // Nothing animated: a timer with the usual delay, loops and callbacks.
    static Tween Delay(float seconds);

    // Any value reachable through a property; `object` is both the property's object and the target.
    static Tween Property(void* object, const TweenProperty& property, const float4& to, float duration);

    static Sequence NewSequence();

    // Ends every tween on `target` (and every sequence holding one); returns how many ended.
    static int Kill(const void* target, bool complete = false);
    // Ends every tween linked to this object (the object is being destroyed).
    static int KillLinked(const GameObject* object);
    static void KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    static int ActiveCount();

    // Easing of new tweens that do not set one.
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // The frame's tween phase: scaled tweens advance by dt, unscaled ones by unscaledDt.
    static void Update(float dt, float unscaledDt);
    // Drops every tween without callbacks and restores the defaults (tests, shutdown).
    static void Reset();
    // Slots in the pool, busy or free (benchmarks and tests of the steady state).
    static size_t PoolSize();

private:
    static Tween Wrap(uint32_t index);
};

}  // namespace shoal
