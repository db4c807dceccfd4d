#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class Image;

// The low-health warning: below full health a red glow shows, more opaque the less health is
// left, and pulses; at full health it goes away.
class UIEnergy final : public Component {
public:
    UIEnergy() = default;
    // The glow's colours are taken when the widget wakes, so its images come with it.
    UIEnergy(Image* power, Image* redGlow, Image* energyTips)
        : Power(power), RedGlow(redGlow), EnergyTips(energyTips) {}

    // ---- Scene values ----
    Image* Power = nullptr;
    Image* RedGlow = nullptr;
    Image* EnergyTips = nullptr;  // the glow that is driven

    static constexpr float kShowBelow = 0.99f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 2.0f;

    // The widget from data/ui/widget_energy.json under `parent`.
    static UIEnergy& Build(GameObject& parent);

    bool pulsing() const { return _tweenEnabled; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Color _redGlowColor{1, 1, 1, 1};
    Color _energyColor{1, 1, 1, 1};
    bool _tweenEnabled = false;
};

}  // namespace shoal
