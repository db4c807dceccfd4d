#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace shoal {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int id = 0;         // mouse: 0; touches: the finger id
    float2 position{};  // pixels, origin top-left
};

enum class NavKey { Up, Down, Left, Right, Submit };

// The player's input for the current frame. The backend fills it in the frame's first phase;
// the game only reads it. Headless runs and tests set it directly.
class Input {
public:
    // Steering in [-1, 1]^2 (x right, y up on the screen): joystick, keys and gamepad combined.
    static float2 Stick();
    // The back key (Escape, Android's back) went down this frame.
    static bool BackPressed();
    static bool NavPressed(NavKey key);
    // Pointer events of this frame, in order.
    static std::span<const PointerEvent> PointerEvents();
    static float2 PointerPosition();
    static bool PointerHeld();
    // Buttons pressed by name this frame ("Menu/Start": a button "Start" inside "Menu"), in order:
    // how the bot and a replay press what a player would tap. The UI delivers them as clicks.
    static std::span<const std::string> ButtonPresses();

    // The floating joystick only reacts while the touch controls are on (they are off at the menu).
    static bool TouchControlsEnabled();
    static void SetTouchControlsEnabled(bool enabled);

    // Where the floating stick's ring is drawn this frame, in pixels: the game decorates it.
    struct StickRing {
        bool shown = false;
        float2 centre{0, 0};
        float radius = 0;
    };
    static StickRing Ring();

    // The UI installs this so that a press on a button does not also start the joystick.
    using PointerBlocker = std::function<bool(float2 position)>;
    static void SetPointerBlocker(PointerBlocker blocker);
    static bool IsPointerBlocked(float2 position);

    // Backend side.
    static void BeginFrame();  // clears the per-frame events; the stick and held state persist
    static void SetStick(float2 stick);
    static void SetRing(const StickRing& ring);
    static void PushPointer(const PointerEvent& event);
    static void PressBack();
    static void PressNav(NavKey key);
    static void PressButton(std::string_view path);
    static void Reset();
};

}  // namespace shoal
