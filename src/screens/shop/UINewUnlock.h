#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Image;
class Text;

// The new-skin progress on the end-of-level screen: a bar and a percentage that grow by
// NewUnlockAdd with each won level. Shown only while croco or dyno is still closed and the remote
// switch "new_unlock" is on. Layout data/ui/shop_new_unlock.json ("Label", "Progress").
class UINewUnlock final : public Component {
public:
    // ---- Scene values ----
    Text* Label = nullptr;
    Image* Progress = nullptr;  // filled
    GameObject* Rect = nullptr;
    // Refresh from the stored value after every frame.
    bool AutoUpdate = false;

    static constexpr float kMoveDelay = 1.0f;
    static constexpr float kMoveSeconds = 1.0f;

    // Builds the widget under `parent` (the end screen places it with SetPosition).
    static UINewUnlock& Build(GameObject& parent);

    // Shows the stored percentage (or hides the widget when there is nothing to win).
    void UpdateUI();
    // The won level's step: from the stored value to NewUnlockNext after a delay, then stored.
    void MoveUI();
    void SetPosition(float posX, float posY);

    int perc() const { return _perc; }
    bool moving() const { return _moving; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ShowValue(int value);

    int _perc = 0;
    bool _moving = false;
};

}  // namespace shoal
