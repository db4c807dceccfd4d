/*
 * Builds one shop tile from a layout and a roster entry, and redraws it from the saved skin
 * options. Build fills the fields and ends with UpdateUI, which reads whether Id is open and
 * whether it is the chosen skin, then sets the toggle, icon, question mark and info button to
 * match. Open writes the same options first and redraws afterwards, so the tile keeps no state of
 * its own beyond the cached _isOpen.
 */
#include "screens/shop/UIShopButton.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "screens/shop/SkinIcon.h"

namespace shoal {
namespace {

constexpr Color kCardColor{0.80f, 0.93f, 1.0f, 1.0f};
constexpr Color kFrameColor{1.0f, 0.63f, 0.0f, 1.0f};

}  // namespace

UIShopButton* UIShopButton::Build(GameObject& parent, const ShopEntry& entry) {
    const UiLayout layout = UiLayout::Build("shop_button", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) return nullptr;
    root->SetName(entry.id);
    // A skin's tile: a light card, framed in gold while selected.
    if (auto* toggle = root->GetComponent<Toggle>()) {
        // The cast gives null when the toggle's target is another kind of graphic, and the card is
        // then left as laid out.
        if (auto* card = dynamic_cast<Image*>(toggle->targetGraphic)) {
            card->SetSprite("button");
            card->type = Image::Type::Sliced;
            card->color = kCardColor;
        }
        if (toggle->checkmark != nullptr) {
            if (auto* frame = toggle->checkmark->GetComponent<Image>()) {
                frame->SetSprite("ring");
                frame->type = Image::Type::Sliced;
                frame->color = kFrameColor;
            }
        }
    }
    SkinIcon* icon = nullptr;
    if (GameObject* place = layout.FindObject("Icon")) {
        icon = &place->AddComponent<SkinIcon>();
        icon->SetSkin(entry.id);
    }
    GameObject* info = layout.FindObject("Info");
    // The fields are still at their defaults when the component is added, so a refresh at that
    // moment would read an empty Id. The UpdateUI call at the end draws the real state.
    UIShopButton& button = root->AddComponent<UIShopButton>();
    button.Type = entry.type;
    button.Id = entry.id;
    button.Num = entry.num;
    button.Name = entry.name;
    button.Icon = icon;
    button.Question = layout.FindObject("Question");
    button.Info = info;
    button._button = info != nullptr ? info->GetComponent<Button>() : nullptr;
    // Common skins are won at random, never asked about.
    if (info != nullptr && entry.type == UIShopButtonType::Common) info->SetActive(false);
    button.UpdateUI();
    return &button;
}

void UIShopButton::Awake() {
    _toggle = GetComponent<Toggle>();
}

void UIShopButton::OnEnable() {
    UpdateUI();
}

void UIShopButton::Start() {
    UpdateUI();
}

void UIShopButton::UpdateUI() {
    // Looked up here as well, so a refresh does not depend on Awake having run.
    if (_toggle == nullptr) _toggle = GetComponent<Toggle>();
    _isOpen = GameOptions::FishSkinIsOpen(Id);
    const bool selected = GameOptions::FishSkin() == Id;
    if (_toggle != nullptr) {
        _toggle->SetInteractable(_isOpen);
        // A closed skin is shown as off even when the options name it as the chosen one.
        _toggle->SetIsOn(_isOpen && selected, false);
    }
    if (Type == UIShopButtonType::Common) {
        if (Icon != nullptr) {
            Icon->gameObject().SetActive(_isOpen);
            Icon->color = Color(1, 1, 1, 1);
        }
        if (Question != nullptr) Question->SetActive(!_isOpen);
        return;
    }
    // A closed special skin shows its shape darkened, with the button that tells how to win it.
    if (Info != nullptr) Info->SetActive(!_isOpen);
    if (Icon != nullptr) {
        Icon->gameObject().SetActive(true);
        Icon->color = _isOpen ? kColorActive : kColorInactive;
    }
    if (Question != nullptr) Question->SetActive(false);
}

void UIShopButton::Open() {
    // Both options are written before the refresh, which reads them back; in the other order the
    // tile would still be drawn closed.
    GameOptions::FishSkinSetOpen(Id);
    GameOptions::SetFishSkin(Id);
    UpdateUI();
}

}  // namespace shoal
