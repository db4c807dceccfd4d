/*
 * Turns a pointer release into a click, counted before the listeners run and dropped while the
 * button is not interactable.
 */
#include "platform/ui/Button.h"

namespace shoal {

void Button::SetOnClick(std::function<void()> listener) {
    onClick.Clear();
    if (listener) onClick.Subscribe(std::move(listener));
}

void Button::Click() {
    if (!IsInteractable()) return;
    ++_clicks;
    onClick.Raise();
}

void Button::OnPointerUp() {
    Selectable::OnPointerUp();
    Click();
}

}  // namespace shoal
