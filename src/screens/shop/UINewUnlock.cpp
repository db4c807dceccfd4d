/*
 * Shows the stored new-skin percentage and animates its growth after a win. UpdateUI decides
 * visibility and copies the stored value to the widgets; MoveUI runs a tween towards the next
 * value and stores it only on completion. The _moving flag keeps the two apart, so a refresh
 * cannot pull the bar back in mid-animation.
 */
#include "screens/shop/UINewUnlock.h"

#include <fmt/format.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal {

UINewUnlock& UINewUnlock::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("shop_new_unlock", &parent);
    GameObject* root = layout.root();
    if (root == nullptr)
        root = &UiBuilder::CreateElement("NewUnlock", parent, UiAnchors::Center({400, 120})).gameObject();
    UINewUnlock& widget = root->AddComponent<UINewUnlock>();
    if (!layout.empty()) {
        widget.Label = layout.Find<Text>("Label");
        widget.Progress = layout.Find<Image>("Progress");
    }
    widget.Rect = root;
    // Comes after the widgets are found, so the first frame already has the stored value.
    widget.UpdateUI();
    return widget;
}

void UINewUnlock::OnEnable() {
    UpdateUI();
}

void UINewUnlock::LateUpdate() {
    // Skipped during the tween, when the stored value is still the old one.
    if (AutoUpdate && !_moving) UpdateUI();
}

void UINewUnlock::ShowValue(int value) {
    _perc = value;
    if (Label != nullptr) Label->SetText(fmt::format("{}%", value));
    // The fill runs from 0 to 1: a value of 45 gives "45%" and 0.45.
    if (Progress != nullptr) Progress->SetFillAmount(static_cast<float>(value) / 100.0f);
}

void UINewUnlock::UpdateUI() {
    const bool shown = GameConfig::ABNewUnlock() && GameOptions::NewUnlockHasSkin();
    // Hiding the widget's own object would stop its refresh: its parts go instead.
    for (Transform* child : gameObject().transform().children()) {
        if (child->gameObject().activeSelf() != shown) child->gameObject().SetActive(shown);
    }
    if (shown && !_moving) ShowValue(GameOptions::NewUnlock());
}

void UINewUnlock::MoveUI() {
    UpdateUI();
    if (!GameConfig::ABNewUnlock() || !GameOptions::NewUnlockHasSkin()) return;
    const int from = GameOptions::NewUnlock();
    const int to = GameOptions::NewUnlockNext();
    // Stops an earlier run on this widget, so two tweens never write the value in turn.
    Tweens::Kill(this);
    _moving = true;
    // The old value stands on the bar through the delay, before the tween's first step.
    ShowValue(from);
    Tweens::Int(from, to, kMoveSeconds, [this](int value) { ShowValue(value); })
        .SetDelay(kMoveDelay)
        .SetTarget(this)
        .SetLink(gameObject())
        .OnComplete([this, to] {
            _moving = false;
            // Stored only here: a tween that does not complete leaves the old percentage in place.
            GameOptions::SetNewUnlock(to);
            ShowValue(to);
        });
}

void UINewUnlock::SetPosition(float posX, float posY) {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) rect->anchoredPosition = float2(posX, posY);
}

}  // namespace shoal
