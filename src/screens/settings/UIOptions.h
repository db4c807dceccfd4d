#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "screens/settings/UISettings.h"

namespace shoal {

class Button;
class GameObject;
class Image;
class RectTransform;

// The options panel that slides in during play: sound, vibration, quality and inverted steering.
// Layout data/ui/settings_options.json: the panel "Options" with "Sound", "Vibrate", "Quality"
// and "Invert" buttons (each with an image of the same name), and beside it the "OptionsButton"
// that opens and closes it.
class UIOptions final : public Component {
public:
    // ---- Scene values ----
    Image* Sound = nullptr;
    Image* Vibrate = nullptr;
    Image* Quality = nullptr;
    Image* InvertImage = nullptr;
    ToggleSprites SoundSprites{"toggle_on", "toggle_off"};
    ToggleSprites VibrateSprites{"toggle_on", "toggle_off"};
    ToggleSprites QualitySprites{"toggle_on", "toggle_off"};
    ToggleSprites InvertSprites{"toggle_on", "toggle_off"};
    IMainScreens* main = nullptr;

    static constexpr float2 kOpenPosition{15, -130};
    static constexpr float2 kClosedPosition{-130, 0};
    static constexpr float kSlideSeconds = 0.3f;

    // Builds the button and the panel under `parent` (the HUD).
    static UIOptions& Build(GameObject& parent, IMainScreens* main);

    void UpdateUI();
    void OpenCloseOptions();
    void OnTurnOff();
    void SoundOnOff();
    void VibrateOnOff();
    void QualityLoHi();
    void Invert();

    bool isOpen() const { return _open; }
    RectTransform* options() const { return _options; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Slide(float2 to, bool hideAtEnd);

    bool _open = false;
    RectTransform* _options = nullptr;
};

}  // namespace shoal
