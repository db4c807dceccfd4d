/*
 * Runs the settings panel: toggles, language choice, legal pages and the development aids. Build
 * creates the panel, finds its elements, adds the text page and calls Bind; Show then prepares it
 * for each opening. Handlers write to GameOptions or Lang and call UpdateUI, which redraws from
 * those stored values, so the widgets hold no state of their own. Closing is left to the main
 * screens, reached through RoutesOf.
 */
#include "screens/settings/UISettings.h"

#include <algorithm>

#include "game/GameCore.h"
#include "platform/Input.h"
#include "platform/Lang.h"
#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "screens/IMainScreens.h"
#include "screens/ScreenParts.h"
#include "screens/ScreenRoutes.h"
#include "screens/settings/DevAids.h"
#include "screens/settings/InfoPage.h"
#include "services/GameMusic.h"
#include "services/SDKManager.h"

namespace shoal {
namespace {

// The chosen language's button is gold, the other one plain.
void MarkLanguage(Button* button, bool chosen) {
    if (button == nullptr) return;
    if (auto* image = button->GetComponent<Image>()) {
        image->color = chosen ? Color(1.0f, 0.63f, 0.0f, 1.0f) : Color(0.11f, 0.45f, 0.72f, 1.0f);
    }
}

}  // namespace

// Shared by this panel and the in-play options; a missing image is skipped, so a layout may leave
// a toggle out.
void ShowToggle(Image* image, const ToggleSprites& sprites, bool on) {
    if (image != nullptr) image->SetSprite(on ? sprites.on : sprites.off);
}

UISettings& UISettings::Build(GameObject& parent, IMainScreens* mainScreens) {
    const UiLayout layout = UiLayout::Build("settings_panel", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) root = &UiBuilder::CreatePanel("Options", parent, UiAnchors::Stretch()).gameObject();
    // The root gets this name whatever the layout calls it, so both ways of making it end up
    // findable under the same one.
    root->SetName("Options");
    if (root->GetComponent<Panel>() == nullptr) root->AddComponent<Panel>();
    UISettings& settings = root->AddComponent<UISettings>();
    settings.main = mainScreens;
    // With an empty layout the widget pointers stay null; Bind, Show and UpdateUI each tolerate
    // that.
    if (!layout.empty()) {
        settings.SoundButton = layout.Find<Button>("SoundButton");
        settings.VibrateButton = layout.Find<Button>("VibrateButton");
        settings.QualityButton = layout.Find<Button>("QualityButton");
        settings.InvertButton = layout.Find<Button>("InvertButton");
        settings.Sound = layout.Find<Image>("SoundButton/Sound");
        settings.Vibrate = layout.Find<Image>("VibrateButton/Vibrate");
        settings.Quality = layout.Find<Image>("QualityButton/Quality");
        settings.InvertImage = layout.Find<Image>("InvertButton/Invert");
        settings.QualityLabel = layout.Find<Text>("QualityLabel");
        settings.PrivacySettings = layout.Find<Button>("PrivacySettings");
        settings.PrivacyPolicy = layout.Find<Button>("PrivacyPolicy");
        settings.Terms = layout.Find<Button>("Terms");
        settings.FeedBack = layout.Find<Button>("FeedBack");
        settings.MoreGameBtn = layout.Find<Button>("MoreGameBtn");
        settings.Debug = layout.Find<Button>("DevRow/Debug");
        settings.LangZh = layout.Find<Button>("LangZh");
        settings.LangEn = layout.Find<Button>("LangEn");
        settings.Close = layout.Find<Button>("Close");
        settings.DevRow = layout.FindObject("DevRow");
        // Hooks a button to an aid with a fixed direction, so one method serves both the up and
        // the down button. The hooks are made even when the aids are off, which is why the aids
        // check DevAids themselves.
        auto bindDev = [&layout, &settings](std::string_view name, void (UISettings::*aid)(bool), bool up) {
            if (auto* button = layout.Find<Button>(name)) {
                button->AddListener([&settings, aid, up] { (settings.*aid)(up); });
            }
        };
        bindDev("DevRow/CoinUp", &UISettings::AddCoin, true);
        bindDev("DevRow/CoinDown", &UISettings::AddCoin, false);
        bindDev("DevRow/DayUp", &UISettings::AddMission, true);
        bindDev("DevRow/DayDown", &UISettings::AddMission, false);
    }
    // Built outside the layout check, so the terms and the privacy policy can be opened even when
    // the layout did not load.
    settings.Page = &InfoPage::Build(*root);
    settings.Bind();
    // Hidden last, once the page exists and the listeners are in place.
    root->SetActive(false);
    return settings;
}

// Needs the button fields filled beforehand: they are tested here, not at the tap, so a button
// assigned later would get no listener.
void UISettings::Bind() {
    auto bind = [this](Button* button, void (UISettings::*handler)()) {
        if (button != nullptr) button->AddListener([this, handler] { (this->*handler)(); });
    };
    bind(SoundButton, &UISettings::OnSoundOnOff);
    bind(VibrateButton, &UISettings::OnVibrateOnOff);
    bind(QualityButton, &UISettings::OnQualityLoHi);
    bind(InvertButton, &UISettings::OnInvert);
    bind(PrivacySettings, &UISettings::OnPrivacySettings);
    bind(PrivacyPolicy, &UISettings::OnPrivacyPolicy);
    bind(Terms, &UISettings::OnTerms);
    bind(Debug, &UISettings::OnDebug);
    if (LangZh != nullptr) LangZh->AddListener([this] { OnLanguage(Lang::kChinese); });
    if (LangEn != nullptr) LangEn->AddListener([this] { OnLanguage(Lang::kEnglish); });
    if (Close != nullptr) {
        Close->AddListener([this] {
            if (IMainScreens* routes = RoutesOf(main)) routes->OnOptionsClose();
        });
    }
}

Panel& UISettings::panel() const {
    // Build makes the root a panel whether or not the layout loads.
    return *gameObject().GetComponent<Panel>();
}

// Sets which rows are visible and refreshes them, but does not activate the root itself.
void UISettings::Show() {
    SetShown(PrivacySettings, false);
    SetShown(PrivacyPolicy, true);
    SetShown(Terms, true);
    // The desktop has no publisher to take feedback or list more games.
    SetShown(FeedBack, false);
    SetShown(MoreGameBtn, false);
    // Asked at every opening, so a change made through DevAids::SetEnabled takes effect the next
    // time the panel is shown.
    if (DevRow != nullptr) DevRow->SetActive(DevAids::Enabled());
    // A page left open earlier would otherwise still be there when the settings come back.
    if (Page != nullptr) Page->Hide();
    UpdateUI();
}

// Safe to repeat, as it reads the settings and changes none of them. The quality label is
// translated anew each time, so it follows a language change.
void UISettings::UpdateUI() {
    ShowToggle(Sound, SoundSprites, GameOptions::Sound());
    ShowToggle(Vibrate, VibrateSprites, GameOptions::Vibrate());
    ShowToggle(Quality, QualitySprites, GameOptions::QualityHi());
    ShowToggle(InvertImage, InvertSprites, GameOptions::Invert());
    if (QualityLabel != nullptr)
        QualityLabel->SetText(GameOptions::QualityHi() ? Lang::Tr("高画质") : Lang::Tr("低画质"));
    MarkLanguage(LangZh, !Lang::IsEnglish());
    MarkLanguage(LangEn, Lang::IsEnglish());
    if (IMainScreens* routes = RoutesOf(main)) routes->UpdatePostEffect();
}

void UISettings::LateUpdate() {
    // SDKManager is asked only when back was pressed; if it reports the press as its own, the
    // panel ignores it.
    if (!Input::BackPressed() || SDKManager::BackPressed()) return;
    if (Page != nullptr && Page->IsOpen()) {
        // One press undoes one step: with a page open it closes the page, and the next press
        // closes the settings.
        Page->Hide();
        return;
    }
    if (IMainScreens* routes = RoutesOf(main)) routes->OnOptionsClose();
}

void UISettings::OnSoundOnOff() {
    GameOptions::SetSound(!GameOptions::Sound());
    UpdateUI();
    TapFeedback();
    GameMusic::PlayPause();
}

void UISettings::OnVibrateOnOff() {
    GameOptions::SetVibrate(!GameOptions::Vibrate());
    UpdateUI();
    TapFeedback();
}

void UISettings::OnQualityLoHi() {
    GameOptions::SetQualityHi(!GameOptions::QualityHi());
    UpdateUI();
    TapFeedback();
}

void UISettings::OnInvert() {
    GameOptions::SetInvert(!GameOptions::Invert());
    UpdateUI();
    TapFeedback();
}

void UISettings::OnTerms() {
    // The title is translated at the tap because InfoPage::Open expects it already in the player's
    // language.
    if (Page != nullptr) Page->Open("terms", Lang::Tr("用户协议"));
    TapFeedback();
}

void UISettings::OnPrivacyPolicy() {
    if (Page != nullptr) Page->Open("privacy", Lang::Tr("隐私政策"));
    TapFeedback();
}

void UISettings::OnPrivacySettings() {
    SDKManager::ShowPrivacySettings();
}

void UISettings::OnLanguage(std::string_view code) {
    Lang::SetLanguage(code, true);
    // Moves the gold mark to the other language button and rewrites the quality label in the new
    // language.
    UpdateUI();
    TapFeedback();
}

void UISettings::OnDebug() {
    if (!DevAids::Enabled()) return;
    Log::Warning("[settings] every stored value deleted (development aid)");
    PlayerPrefs::DeleteAll();
    // Init has to follow the deletion and come before UpdateUI, so that the options are set up
    // from the emptied store before the toggles are drawn from them.
    GameOptions::Init();
    UpdateUI();
}

void UISettings::AddCoin(bool istrue) {
    if (!DevAids::Enabled()) return;
    // The sum is clamped after the step: taking kDevCoins from a smaller balance leaves 0, not a
    // negative amount.
    GameOptions::SetCoins(std::max(0, GameOptions::Coins() + (istrue ? kDevCoins : -kDevCoins)));
}

void UISettings::AddMission(bool istrue) {
    if (!DevAids::Enabled()) return;
    // Moves by one and stops at 0: mission 3 goes to 4 or 2, while mission 0 stays at 0 on the way
    // down.
    GameOptions::SetMission(std::max(0, GameOptions::Mission() + (istrue ? 1 : -1)));
}

}  // namespace shoal
