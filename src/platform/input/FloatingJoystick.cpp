/*
 * Turns one pointer's drag into a steering vector. Down claims a pointer and fixes the origin,
 * Move updates the offset for that pointer alone, and Up or disabling drops the claim and the
 * offset. Value() divides the offset by the current radius.
 */
#include "platform/input/FloatingJoystick.h"

#include <algorithm>

namespace shoal {

void FloatingJoystick::SetScreenSize(int2 size) {
    _screen = glm::max(size, int2(1, 1));
}

float FloatingJoystick::Radius() const {
    // A 1280x720 screen gives 0.09 * 720 = 64.8 pixels; the floor of 8 keeps the divisor in
    // Value() above zero.
    return std::max(8.0f, kRadiusFraction * static_cast<float>(std::min(_screen.x, _screen.y)));
}

void FloatingJoystick::OnPointer(const PointerEvent& event, bool enabled, bool blocked) {
    switch (event.type) {
        case PointerEvent::Type::Down:
            if (_pointer || !enabled || blocked) return;
            _pointer = event.id;
            _origin = event.position;
            _offset = {0, 0};
            return;
        case PointerEvent::Type::Move: {
            if (!_pointer || *_pointer != event.id) return;
            const float2 delta = event.position - _origin;
            const float length = glm::length(delta);
            const float radius = Radius();
            // Caps the distance but keeps the direction; a length above the radius cannot be zero,
            // so the division holds.
            _offset = length > radius ? delta * (radius / length) : delta;
            return;
        }
        case PointerEvent::Type::Up:
            if (_pointer && *_pointer == event.id) Release();
            return;
    }
}

void FloatingJoystick::SetEnabled(bool enabled) {
    if (!enabled) Release();
}

void FloatingJoystick::Release() {
    _pointer.reset();
    _offset = {0, 0};
}

float2 FloatingJoystick::Value() const {
    if (!_pointer) return {0, 0};
    const float2 v = _offset / Radius();
    if (glm::length(v) < kDeadZone) return {0, 0};
    // Screen y grows downwards; the stick's y points up.
    return glm::clamp(float2(v.x, -v.y), float2(-1), float2(1));
}

}  // namespace shoal
