#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Image;
class Text;

// The HUD's health bar: the fill is the shark's health, a marker eases along the bar towards the
// health lost, and the number of the next level stands at its end.
class UIHealth final : public Component {
public:
    // ---- Scene values ----
    Text* LevelNext = nullptr;
    Image* Progress = nullptr;  // the marker
    Image* Power = nullptr;     // the fill

    static constexpr float kHalfTrack = 120.0f;
    static constexpr float kEase = 3.0f;

    // The bar from data/ui/widget_health.json under `parent`.
    static UIHealth& Build(GameObject& parent);

    // At every level start: the marker back at the start, the next level's number.
    void Reset();

    float progress() const { return _progress; }

protected:
    void LateUpdate() override;

private:
    float _progress = 0;
};

}  // namespace shoal
