#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class Graphic;

// Base of the elements a player presses: buttons and toggles. Handles the interactable flag,
// the press feedback on the target graphic and the keyboard/gamepad selection.
class Selectable : public Component {
public:
    // Tinted and scaled while pressed; the graphic on this object unless set.
    Graphic* targetGraphic = nullptr;
    Color normalTint{1, 1, 1, 1};
    Color selectedTint{0.9f, 0.95f, 1.0f, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.95f;

    ~Selectable() override;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, active and under no panel that blocks interaction.
    bool IsInteractable() const;

    bool pressed() const { return _pressed; }
    bool selected() const;

    // The UI event handling calls these.
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerExit();
    virtual void OnSubmit() = 0;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void ApplyFeedback();

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace shoal
