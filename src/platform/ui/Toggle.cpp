/*
 * Keeps an on/off state in step with its checkmark object, its group and its listeners. A pointer
 * release or a submit flips the state through SetIsOn, which asks the group for permission, then
 * has it switch the other members off. Leaving a group goes through Unregister, so the group keeps
 * no pointer to a destroyed toggle.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/ToggleGroup.h"

namespace shoal {

Toggle::~Toggle() {
    if (_group != nullptr) _group->Unregister(*this);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (_isOn == on) {
        ShowCheckmark();
        return;
    }
    // In a group that must keep one on, the one that is on cannot go off by itself.
    if (!on && _group != nullptr && !_group->allowSwitchOff && _group->ActiveToggle() == this && notify) return;
    // The state is set before the group and the listeners hear of it, so both read the new value.
    // With `notify`, the others' off events come before this on event.
    _isOn = on;
    ShowCheckmark();
    if (on && _group != nullptr) _group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) return;
    if (_group != nullptr) _group->Unregister(*this);
    _group = group;
    if (_group != nullptr) {
        _group->Register(*this);
        // Joining while on silently switches the other members off.
        if (_isOn) _group->NotifyToggleOn(*this, false);
    }
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnPointerUp() {
    Selectable::OnPointerUp();
    OnSubmit();
}

void Toggle::Start() {
    ShowCheckmark();
}

void Toggle::OnDestroy() {
    Selectable::OnDestroy();
    SetGroup(nullptr);
}

void Toggle::SwitchOffForGroup(bool notify) {
    if (!_isOn) return;
    _isOn = false;
    ShowCheckmark();
    if (notify) onValueChanged.Raise(false);
}

void Toggle::ShowCheckmark() {
    if (checkmark != nullptr && checkmark->activeSelf() != _isOn) checkmark->SetActive(_isOn);
}

}  // namespace shoal
