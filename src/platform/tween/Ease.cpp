/*
 * Maps a tween's progress to an eased value, without any state. Curves are written in their
 * slow-starting form, and Out and InOut derive the others from it; bounce starts from its Out form
 * instead, and InOutBack has its own formula.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shoal {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. For t = 0.5 the second applies: t becomes about -0.0455,
// and 0.0156 + 0.75 gives 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the curve at half size, then its mirror image. InQuad at t = 0.75: in(0.5) = 0.25, so 1 -
// 0.125 = 0.875.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float InExpo(float t) {
    // The formula alone would give 2^-10, not 0, at the start.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float InCirc(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
// Dips below 0 before rising: about -0.088 at t = 0.5.
float InBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float InElastic(float t) {
    // The formula leaves a small remainder at 0, so both ends are returned exactly.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float Out(float (*in)(float), float t) {
    return 1 - in(1 - t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The curves are exact at the ends by construction except where float error creeps in.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return Out(InSine, t);
        case Ease::InOutSine: return InOut(InSine, t);
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return Out(InQuad, t);
        case Ease::InOutQuad: return InOut(InQuad, t);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return Out(InCubic, t);
        case Ease::InOutCubic: return InOut(InCubic, t);
        case Ease::InQuart: return InQuart(t);
        case Ease::OutQuart: return Out(InQuart, t);
        case Ease::InOutQuart: return InOut(InQuart, t);
        case Ease::InQuint: return InQuint(t);
        case Ease::OutQuint: return Out(InQuint, t);
        case Ease::InOutQuint: return InOut(InQuint, t);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return Out(InExpo, t);
        case Ease::InOutExpo: return InOut(InExpo, t);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return Out(InCirc, t);
        case Ease::InOutCirc: return InOut(InCirc, t);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return Out(InBack, t);
        case Ease::InOutBack:
            // InOut would halve InBack's dip of about 0.1. The larger constant, about 2.595, makes
            // up for that, so the dip and the overshoot stay near 0.1.
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return Out(InElastic, t);
        case Ease::InOutElastic: return InOut(InElastic, t);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(InBounce, t);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace shoal
