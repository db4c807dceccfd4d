/*
 * Stores the current frame's input in one Scene-tier slot, written through the setters and read
 * through the getters. BeginFrame has to run before a frame's events are pushed, since it empties
 * the event lists and the back and navigation flags. The stick, the pointer position and the held
 * flag carry over to the next frame.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/Services.h"

namespace shoal {
namespace {

struct InputState {
    float2 stick{0, 0};
    bool back = false;
    // One flag per NavKey, indexed by the key's value; a sixth key needs a larger array.
    std::array<bool, 5> nav{};
    std::vector<PointerEvent> pointer;
    std::vector<std::string> buttons;
    float2 pointerPosition{0, 0};
    bool pointerHeld = false;
    bool touchControls = false;
    Input::StickRing ring;
    Input::PointerBlocker blocker;
};

InputState& I() {
    return Locator<InputState, ServiceTier::Scene>::value();
}

}  // namespace

float2 Input::Stick() {
    return I().stick;
}
bool Input::BackPressed() {
    return I().back;
}
bool Input::NavPressed(NavKey key) {
    return I().nav[static_cast<size_t>(key)];
}
// The span looks straight into the stored vector, so use it before the next PushPointer,
// BeginFrame or Reset.
std::span<const PointerEvent> Input::PointerEvents() {
    return I().pointer;
}
float2 Input::PointerPosition() {
    return I().pointerPosition;
}
bool Input::PointerHeld() {
    return I().pointerHeld;
}
std::span<const std::string> Input::ButtonPresses() {
    return I().buttons;
}
bool Input::TouchControlsEnabled() {
    return I().touchControls;
}
void Input::SetTouchControlsEnabled(bool enabled) {
    I().touchControls = enabled;
}
Input::StickRing Input::Ring() {
    return I().ring;
}
void Input::SetRing(const StickRing& ring) {
    I().ring = ring;
}
void Input::SetPointerBlocker(PointerBlocker blocker) {
    I().blocker = std::move(blocker);
}
// Without a blocker nothing is blocked; the first test matters because calling an empty
// std::function throws.
bool Input::IsPointerBlocked(float2 position) {
    return I().blocker && I().blocker(position);
}

void Input::BeginFrame() {
    I().back = false;
    I().nav.fill(false);
    I().pointer.clear();
    I().buttons.clear();
}

void Input::SetStick(float2 stick) {
    // Each axis is clamped by itself: (2, 0.5) becomes (1, 0.5), and a full diagonal (1, 1) keeps
    // its length of about 1.41.
    I().stick = glm::clamp(stick, float2(-1, -1), float2(1, 1));
}

void Input::PushPointer(const PointerEvent& event) {
    I().pointer.push_back(event);
    I().pointerPosition = event.position;
    if (event.type == PointerEvent::Type::Down) I().pointerHeld = true;
    if (event.type == PointerEvent::Type::Up) I().pointerHeld = false;
}

void Input::PressBack() {
    I().back = true;
}
void Input::PressNav(NavKey key) {
    I().nav[static_cast<size_t>(key)] = true;
}
void Input::PressButton(std::string_view path) {
    I().buttons.emplace_back(path);
}

void Input::Reset() {
    Locator<InputState, ServiceTier::Scene>::reset();
}

}  // namespace shoal
