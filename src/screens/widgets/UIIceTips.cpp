/*
 * Offers a freeze of the sea in return for a rewarded ad. Build creates the panel, fills in the
 * translated words and wires the two buttons; Awake pauses the game as the panel comes up. Closing
 * is handed to WidgetHost, and the ad goes through _offer, whose reward calls StopFish on the
 * booster.
 */
#include "screens/widgets/UIIceTips.h"

#include "game/GameCore.h"
#include "platform/Lang.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "screens/WidgetHost.h"
#include "screens/widgets/UIBooster.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {

void SetText(const UiLayout& layout, std::string_view name, std::string_view zh) {
    if (layout.root() == nullptr) return;
    if (Text* text = layout.Find<Text>(name)) text->SetText(Lang::Tr(zh));
}

}  // namespace

UIIceTips& UIIceTips::Build(GameObject& parent, UIBooster* booster) {
    const UiLayout layout = UiLayout::Build("widget_icetips", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) root = &UiBuilder::CreatePanel("IceTips", parent, UiAnchors::Stretch()).gameObject();
    UIIceTips& tips = root->AddComponent<UIIceTips>();
    tips.UiBooster = booster;
    if (layout.root() != nullptr) {
        tips.Close = layout.Find<Button>("Close");
        tips.OpenAD = layout.Find<Button>("OpenAD");
    }
    // The words are the code's, so they come in the player's language.
    SetText(layout, "Title", "冰冻海洋");
    SetText(layout, "Descr", "看一段视频，鱼群和鲨鱼几乎停住不动");
    SetText(layout, "Card/OpenAD/Text", "免费冰冻");
    // Both lambdas hold a reference to the component, so the buttons must not be clicked after it
    // is gone.
    if (tips.Close != nullptr) tips.Close->AddListener([&tips] { tips.CloseIceTips(); });
    if (tips.OpenAD != nullptr) tips.OpenAD->AddListener([&tips] { tips.OnOpenAD(); });
    return tips;
}

void UIIceTips::Awake() {
    // Nothing in this class clears the flag again; CloseIceTips leaves the return to play to
    // WidgetHost.
    GameCore::Pause = true;
}

void UIIceTips::Show() {
    WidgetHost::Current().UpdatePostEffect();
}

void UIIceTips::CloseIceTips() {
    WidgetHost::Current().OnCloseIceTip();
}

void UIIceTips::OnOpenAD() {
    // Checked before tracking, so a second tap during a waiting offer is not counted as another
    // click.
    if (_offer.pending()) return;
    GameEvents::TrackRvClicked(_adsType);
    _offer.Show(
        _adsType,
        [this] {
            // The reward does nothing when Build was given no booster. A skipped ad has no
            // handler, so the panel stays as it is.
            if (UiBooster != nullptr) UiBooster->StopFish();
        },
        nullptr);
}

}  // namespace shoal
