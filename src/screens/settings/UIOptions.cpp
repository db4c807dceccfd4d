/*
 * Slides a small options panel in and out and lets its buttons flip four stored settings.
 * GameOptions holds the values; the images are redrawn from it by UpdateUI after every change, so
 * no copy is kept here. Build finds the elements and hooks the buttons, Start puts the panel in
 * its closed state, and OpenCloseOptions then drives Slide in either direction.
 */
#include "screens/settings/UIOptions.h"

#include "game/GameCore.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "screens/IMainScreens.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenRoutes.h"
#include "services/GameMusic.h"

namespace shoal {
UIOptions& UIOptions::Build(GameObject& parent, IMainScreens* mainScreens) {
    const UiLayout layout = UiLayout::Build("settings_options", &parent);
    GameObject* root = layout.root();
    // Without a layout a bare element carries the component, so callers still get a valid
    // reference; its image and panel pointers stay null, which the methods check for.
    if (root == nullptr) root = &UiBuilder::CreateElement("OptionsRoot", parent, UiAnchors::Stretch()).gameObject();
    UIOptions& options = root->AddComponent<UIOptions>();
    options.main = mainScreens;
    if (layout.empty()) return options;
    options.Sound = layout.Find<Image>("Options/SoundButton/Sound");
    options.Vibrate = layout.Find<Image>("Options/VibrateButton/Vibrate");
    options.Quality = layout.Find<Image>("Options/QualityButton/Quality");
    options.InvertImage = layout.Find<Image>("Options/InvertButton/Invert");
    if (GameObject* panel = layout.FindObject("Options")) options._options = panel->GetComponent<RectTransform>();
    auto bind = [&layout, &options](std::string_view name, void (UIOptions::*handler)()) {
        // The listener captures the component and the handler, not `layout`, which is gone once
        // Build returns.
        if (auto* button = layout.Find<Button>(name))
            button->AddListener([&options, handler] { (options.*handler)(); });
    };
    bind("OptionsButton", &UIOptions::OpenCloseOptions);
    bind("Options/SoundButton", &UIOptions::SoundOnOff);
    bind("Options/VibrateButton", &UIOptions::VibrateOnOff);
    bind("Options/QualityButton", &UIOptions::QualityLoHi);
    bind("Options/InvertButton", &UIOptions::Invert);
    return options;
}

void UIOptions::Start() {
    // Start leaves the panel off screen and inactive, matching the initial false of `_open`.
    UpdateUI();
    if (_options != nullptr) {
        _options->anchoredPosition = kClosedPosition;
        _options->gameObject().SetActive(false);
    }
}

void UIOptions::OnDestroy() {
    // A running slide writes to the panel and may call back into this object, so it is stopped
    // before either goes away.
    if (_options != nullptr) Tweens::Kill(_options);
}

void UIOptions::UpdateUI() {
    ShowToggle(Sound, SoundSprites, GameOptions::Sound());
    ShowToggle(Vibrate, VibrateSprites, GameOptions::Vibrate());
    ShowToggle(Quality, QualitySprites, GameOptions::QualityHi());
    ShowToggle(InvertImage, InvertSprites, GameOptions::Invert());
    // Runs on every refresh, not just after a quality change, so opening the panel also reapplies
    // the post effect.
    if (IMainScreens* routes = RoutesOf(main)) routes->UpdatePostEffect();
}

void UIOptions::Slide(float2 to, bool hideAtEnd) {
    if (_options == nullptr) return;
    RectTransform* rect = _options;
    // The previous slide is dropped first, so that two tweens never write the same position.
    Tweens::Kill(rect);
    // Starting from the present position lets a tap in mid-slide turn the panel round without a
    // jump. From closed (-130, 0) to open (15, -130), t = 0.5 gives (-57.5, -65).
    const float2 from = rect->anchoredPosition;
    auto tween = Tweens::Float(0.0f, 1.0f, kSlideSeconds,
                               [rect, from, to](float t) { rect->anchoredPosition = from + (to - from) * t; });
    tween.SetTarget(rect).SetLink(gameObject());
    if (hideAtEnd) tween.OnComplete([this] { OnTurnOff(); });
}

void UIOptions::OpenCloseOptions() {
    if (!_open) {
        // The panel has to be active before it slides in; on the way out it stays active until
        // OnTurnOff runs at the end.
        if (_options != nullptr) _options->gameObject().SetActive(true);
        UpdateUI();
        Slide(kOpenPosition, false);
    } else {
        Slide(kClosedPosition, true);
    }
    // Flips at once rather than when the slide ends, so the next tap reverses a slide still under
    // way.
    _open = !_open;
    TapFeedback();
}

void UIOptions::OnTurnOff() {
    if (_options != nullptr) _options->gameObject().SetActive(false);
}

void UIOptions::SoundOnOff() {
    GameOptions::SetSound(!GameOptions::Sound());
    UpdateUI();
    TapFeedback();
    // Called after the new sound setting is stored, so the music code can act on the current
    // value.
    GameMusic::PlayPause();
}

void UIOptions::VibrateOnOff() {
    GameOptions::SetVibrate(!GameOptions::Vibrate());
    UpdateUI();
    TapFeedback();
}

void UIOptions::QualityLoHi() {
    GameOptions::SetQualityHi(!GameOptions::QualityHi());
    UpdateUI();
    TapFeedback();
}

void UIOptions::Invert() {
    GameOptions::SetInvert(!GameOptions::Invert());
    UpdateUI();
    TapFeedback();
}

}  // namespace shoal
