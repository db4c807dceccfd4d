#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace shoal {

class Toggle;

// At most one toggle on among its members (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // A member went on: the others go off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& toggles() const { return _toggles; }

protected:
    void OnDestroy() override;

private:
    std::vector<Toggle*> _toggles;
};

}  // namespace shoal
