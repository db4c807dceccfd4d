#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered = Services::Register("Input", &Input::Reset, ServiceTier::Scene);
}  // namespace

namespace {

struct InputState {
    float2 stick{0, 0};
    bool back = false;
    std::array<bool, 5> nav{};
    std::vector<PointerEvent> pointer;
    float2 pointerPosition{0, 0};
    bool pointerHeld = false;
    bool touchControls = false;
    Input::PointerBlocker blocker;
};

InputState g_input;

}  // namespace

float2 Input::Stick() {
    return g_input.stick;
}
bool Input::BackPressed() {
    return g_input.back;
}
bool Input::NavPressed(NavKey key) {
    return g_input.nav[static_cast<size_t>(key)];
}
std::span<const PointerEvent> Input::PointerEvents() {
    return g_input.pointer;
}
float2 Input::PointerPosition() {
    return g_input.pointerPosition;
}
bool Input::PointerHeld() {
    return g_input.pointerHeld;
}
bool Input::TouchControlsEnabled() {
    return g_input.touchControls;
}
void Input::SetTouchControlsEnabled(bool enabled) {
    g_input.touchControls = enabled;
}
void Input::SetPointerBlocker(PointerBlocker blocker) {
    g_input.blocker = std::move(blocker);
}
bool Input::IsPointerBlocked(float2 position) {
    return g_input.blocker && g_input.blocker(position);
}

void Input::BeginFrame() {
    g_input.back = false;
    g_input.nav.fill(false);
    g_input.pointer.clear();
}

void Input::SetStick(float2 stick) {
    g_input.stick = glm::clamp(stick, float2(-1, -1), float2(1, 1));
}

void Input::PushPointer(const PointerEvent& event) {
    g_input.pointer.push_back(event);
    g_input.pointerPosition = event.position;
    if (event.type == PointerEvent::Type::Down) g_input.pointerHeld = true;
    if (event.type == PointerEvent::Type::Up) g_input.pointerHeld = false;
}

void Input::PressBack() {
    g_input.back = true;
}
void Input::PressNav(NavKey key) {
    g_input.nav[static_cast<size_t>(key)] = true;
}

void Input::Reset() {
    g_input = InputState{};
}

}  // namespace shoal
