#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace shoal {

// Turns the other steering devices into stick vectors and mixes them with the on-screen stick.
class StickInput {
public:
    // Gamepad axes below this fraction of full travel steer nothing.
    static constexpr float kGamepadDeadZone = 0.2f;

    // WASD or arrows: unit length, diagonals included; opposite keys cancel.
    static float2 FromKeys(bool up, bool down, bool left, bool right);
    // A gamepad stick's raw axes (−32768..32767, y down as gamepads report it), radial dead zone,
    // rescaled so that motion starts smoothly at its edge.
    static float2 FromGamepad(int16_t axisX, int16_t axisY);
    // The devices added together, no longer than 1.
    static float2 Combine(float2 joystick, float2 keys, float2 gamepad);
};

}  // namespace shoal
