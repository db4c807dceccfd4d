#pragma once

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace shoal {

class ToggleGroup;
class GameObject;

// An on/off switch; `checkmark` is shown exactly while it is on. In a group, turning one on
// turns the others off.
class Toggle : public Selectable {
public:
    ~Toggle() override;

    Event<bool> onValueChanged;
    GameObject* checkmark = nullptr;

    bool isOn() const { return _isOn; }
    // `notify` false: no onValueChanged (setting up a screen).
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return _group; }

    void OnSubmit() override;
    void OnPointerUp() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void ShowCheckmark();
    void SwitchOffForGroup(bool notify);
    bool _isOn = false;
    ToggleGroup* _group = nullptr;
};

}  // namespace shoal
