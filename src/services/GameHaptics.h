#pragma once

#include "game/GameHooks.h"

namespace shoal {

// The driver's feedback through the platform: a light impact is a short strong rumble, a soft
// impact a weaker one, the tap sound the button click. The driver keeps the settings and the
// light pulse's throttle (GameBase::DoVibrate); without a gamepad a pulse is nothing.
class GameHaptics final : public IHaptics {
public:
    static constexpr float kLightStrength = 0.8f;
    static constexpr int kLightMilliseconds = 60;
    static constexpr float kSoftStrength = 0.35f;
    static constexpr int kSoftMilliseconds = 60;

    void LightImpact() override;
    void SoftImpact() override;
    void PlayTapSound() override;

    // Puts these haptics into GameHooks, keeping every other hook as it is.
    static void Install();
};

}  // namespace shoal
