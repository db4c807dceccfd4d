/*
 * Turns a control's pressed, selected and usable state into a tint on its target graphic and a
 * scale on its rectangle. The pointer handlers and SetInteractable change the flags, then call
 * ApplyFeedback, which works out the whole look afresh instead of adjusting the last one.
 * Disabling, OnDestroy and the destructor each call UiSystem::Forget, since UiSystem can hold a
 * pointer to this object as the selected one.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace shoal {

Selectable::~Selectable() {
    UiSystem::Forget(this);
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Drops a press in progress, so enabling the control again does not bring the pressed look
    // back.
    if (!interactable) _pressed = false;
    ApplyFeedback();
}

bool Selectable::IsInteractable() const {
    if (!_interactable || !isActiveAndEnabled()) return false;
    // The walk starts at this object, so a panel beside the control blocks it too; a disabled
    // panel is passed over.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        const auto* panel = t->gameObject().GetComponent<Panel>();
        if (panel != nullptr && panel->enabled() && !panel->interactable) return false;
    }
    return true;
}

bool Selectable::selected() const {
    return UiSystem::Selected() == this;
}

void Selectable::OnPointerDown() {
    _pressed = true;
    ApplyFeedback();
}

void Selectable::OnPointerUp() {
    _pressed = false;
    ApplyFeedback();
}

void Selectable::OnPointerExit() {
    _pressed = false;
    ApplyFeedback();
}

void Selectable::Awake() {
    if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<Graphic>();
    if (gameObject().GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyFeedback();
    UiSystem::Forget(this);
}

void Selectable::OnDestroy() {
    UiSystem::Forget(this);
}

// The look follows the state every frame: interactable can change through a panel above.
void Selectable::LateUpdate() {
    ApplyFeedback();
}

void Selectable::ApplyFeedback() {
    if (targetGraphic == nullptr) targetGraphic = gameObject().GetComponent<Graphic>();
    const bool usable = IsInteractable();
    Color tint = normalTint;
    // The order ranks the states: unusable wins over pressed, and pressed over selected.
    if (!usable)
        tint = disabledTint;
    else if (_pressed)
        tint = pressedTint;
    else if (selected())
        tint = selectedTint;
    if (targetGraphic != nullptr) targetGraphic->stateTint = tint;
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        rt->feedbackScale = usable && _pressed ? pressedScale : 1.0f;
}

}  // namespace shoal
