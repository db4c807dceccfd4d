#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "screens/IScreen.h"

namespace shoal {

class Button;
class Panel;
class GameObject;
class IMainScreens;
class Image;
class InfoPage;
class Text;

// The sprites a settings toggle shows for its two states.
struct ToggleSprites {
    std::string on;
    std::string off;
};

// Puts a toggle's sprite for `on` on its image (none: nothing happens).
void ShowToggle(Image* image, const ToggleSprites& sprites, bool on);

// The settings screen from the menu: sound, vibration, graphics quality and language, the terms
// and privacy pages and, with --dev, the development aids. Layout data/ui/settings_panel.json.
class UISettings final : public Component, public IScreen {
public:
    // ---- Scene values ----
    Button* SoundButton = nullptr;
    Button* VibrateButton = nullptr;
    Button* QualityButton = nullptr;
    Button* InvertButton = nullptr;  // the inverted steering, which the options panel also offers
    Image* Sound = nullptr;
    Image* Vibrate = nullptr;
    Image* Quality = nullptr;
    Image* InvertImage = nullptr;
    ToggleSprites SoundSprites{"toggle_on", "toggle_off"};    // SoundOn / SoundOff
    ToggleSprites VibrateSprites{"toggle_on", "toggle_off"};  // VibrateOn / VibrateOff
    ToggleSprites QualitySprites{"toggle_on", "toggle_off"};  // QualityHi / QualityLo
    ToggleSprites InvertSprites{"toggle_on", "toggle_off"};
    Text* QualityLabel = nullptr;
    Button* PrivacySettings = nullptr;
    Button* PrivacyPolicy = nullptr;
    Button* Terms = nullptr;
    Button* FeedBack = nullptr;
    Button* MoreGameBtn = nullptr;
    Button* Debug = nullptr;
    Button* LangZh = nullptr;
    Button* LangEn = nullptr;
    Button* Close = nullptr;
    GameObject* DevRow = nullptr;  // the development aids, shown only with --dev
    InfoPage* Page = nullptr;      // the terms and privacy texts
    IMainScreens* main = nullptr;

    static constexpr int kDevCoins = 1000;

    // Builds the panel (hidden) under `parent`; its page of texts goes inside it.
    static UISettings& Build(GameObject& parent, IMainScreens* main);

    void Show() override;
    // The screen's panel, as the screen controller shows and hides it.
    Panel& panel() const;
    void UpdateUI();
    void OnSoundOnOff();
    void OnVibrateOnOff();
    void OnQualityLoHi();
    void OnInvert();
    void OnTerms();
    void OnPrivacyPolicy();
    void OnPrivacySettings();
    void OnLanguage(std::string_view code);
    // Development aids: every stored preference deleted; coins and the day one step up or down.
    void OnDebug();
    void AddCoin(bool istrue);
    void AddMission(bool istrue);

protected:
    void LateUpdate() override;

private:
    void Bind();
};

}  // namespace shoal
