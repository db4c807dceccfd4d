/*
 * Holds non-owning pointers to its member toggles and switches the others off when one goes on.
 * Membership is stored on both sides, so Toggle::SetGroup should be the way in and out.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace shoal {

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(_toggles, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy: a listener may move toggles between groups.
    const auto members = _toggles;
    for (Toggle* other : members) {
        // Goes around SetIsOn, whose keep-one-on rule could otherwise refuse the change.
        if (other != &toggle) other->SwitchOffForGroup(notify);
    }
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : _toggles) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

ToggleGroup::~ToggleGroup() {
    // Clears the pointers directly: SetGroup would erase from the list being walked.
    for (Toggle* t : _toggles) t->_group = nullptr;
}

void ToggleGroup::OnDestroy() {
    // A copy, because SetGroup(nullptr) calls Unregister, which erases from _toggles.
    const auto members = _toggles;
    for (Toggle* t : members) t->SetGroup(nullptr);
}

}  // namespace shoal
