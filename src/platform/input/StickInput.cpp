/*
 * Brings keys and gamepad axes to the joystick's convention, y up and length at most 1, so that
 * Combine can simply add the three.
 */
#include "platform/input/StickInput.h"

#include <algorithm>

namespace shoal {

float2 StickInput::FromKeys(bool up, bool down, bool left, bool right) {
    const float2 v(static_cast<float>(right) - static_cast<float>(left),
                   static_cast<float>(up) - static_cast<float>(down));
    const float length = glm::length(v);
    return length > 0 ? v / length : v;
}

float2 StickInput::FromGamepad(int16_t axisX, int16_t axisY) {
    // -32768 / 32767 falls just below -1, hence the clamp; y is negated to point up.
    const float2 raw(std::max(-1.0f, static_cast<float>(axisX) / 32767.0f),
                     -std::max(-1.0f, static_cast<float>(axisY) / 32767.0f));
    const float length = glm::length(raw);
    if (length <= kGamepadDeadZone) return {0, 0};
    // With a dead zone of 0.2, a length of 0.6 becomes 0.5; corner positions longer than 1 are
    // capped.
    const float scaled = std::min(1.0f, (length - kGamepadDeadZone) / (1.0f - kGamepadDeadZone));
    return raw * (scaled / length);
}

float2 StickInput::Combine(float2 joystick, float2 keys, float2 gamepad) {
    const float2 sum = joystick + keys + gamepad;
    const float length = glm::length(sum);
    return length > 1 ? sum / length : sum;
}

}  // namespace shoal
