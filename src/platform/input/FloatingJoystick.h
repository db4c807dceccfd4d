#pragma once

#include <optional>

#include "platform/Input.h"
#include "platform/Math.h"

namespace shoal {

// The on-screen stick that appears where a drag begins: the press sets its centre, the drag moves
// the knob up to one radius away, the release hides it. Only one pointer steers at a time.
// Backend-neutral: a backend (or a test) feeds it pointer events in pixels, origin top-left.
class FloatingJoystick {
public:
    // Radius as a fraction of the screen's shorter side.
    static constexpr float kRadiusFraction = 0.09f;
    // Knob offsets below this fraction of the radius steer nothing.
    static constexpr float kDeadZone = 0.08f;

    void SetScreenSize(int2 size);
    float Radius() const;

    // `enabled`: touch controls are on; `blocked`: the press landed on a button. Only a press
    // starts the stick, so a blocked press never steers even when dragged off the button.
    void OnPointer(const PointerEvent& event, bool enabled, bool blocked);
    // Touch controls switched off mid-drag: the stick lets go.
    void SetEnabled(bool enabled);
    void Release();

    // [-1, 1]² with x right and y up the screen; zero while no drag is on.
    float2 Value() const;
    bool Active() const { return _pointer.has_value(); }
    float2 Origin() const { return _origin; }
    // The knob's centre in pixels.
    float2 Knob() const { return _origin + _offset; }

private:
    int2 _screen{1280, 720};
    std::optional<int> _pointer;
    float2 _origin{0, 0};
    float2 _offset{0, 0};
};

}  // namespace shoal
