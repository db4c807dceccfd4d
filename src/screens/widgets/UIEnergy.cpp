/*
 * Drives a pulsing glow from the player's health. Build tints the glow images before it adds the
 * component, because Awake records their colours and LateUpdate reuses the recorded red, green and
 * blue. LateUpdate then sets the alpha from the health ratio and starts or stops one endless scale
 * tween, with _tweenEnabled remembering whether it runs.
 */
#include "screens/widgets/UIEnergy.h"

#include "actors/PlayerTargetBehaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"

namespace shoal {
namespace {

constexpr Color kWarningRed{1.0f, 0.23f, 0.19f, 1.0f};

}  // namespace

UIEnergy& UIEnergy::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("widget_energy", &parent);
    GameObject* root = layout.root();
    if (root == nullptr) root = &UiBuilder::CreateElement("Energy", parent, UiAnchors::Center({120, 120})).gameObject();
    // Without the layout there are no images, and LateUpdate returns early on the null EnergyTips.
    if (layout.root() == nullptr) return root->AddComponent<UIEnergy>();
    Image* redGlow = layout.Find<Image>("RedGlow");
    Image* tips = layout.Find<Image>("EnergyTips");
    // The warning red is the widget's own, not a theme colour.
    for (Image* glow : {redGlow, tips}) {
        // The alpha set in the layout is kept.
        if (glow != nullptr) glow->color = Color(kWarningRed.r, kWarningRed.g, kWarningRed.b, glow->color.a);
    }
    return root->AddComponent<UIEnergy>(layout.Find<Image>("Power"), redGlow, tips);
}

void UIEnergy::Awake() {
    if (RedGlow != nullptr) _redGlowColor = RedGlow->color;
    if (EnergyTips != nullptr) _energyColor = EnergyTips->color;
}

void UIEnergy::LateUpdate() {
    const PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance();
    if (player == nullptr || EnergyTips == nullptr || player->HealthMax <= 0) return;
    const float ratio = player->Health / player->HealthMax;
    GameObject& tips = EnergyTips->gameObject();
    Transform& t = tips.transform();
    if (ratio < kShowBelow) {
        // Health 25 of 100 gives a ratio of 0.25 and an alpha of 0.75.
        EnergyTips->color = Color(_energyColor.r, _energyColor.g, _energyColor.b, 1.0f - ratio);
        tips.SetActive(true);
        // Without this flag another endless tween would be added each frame.
        if (!_tweenEnabled) {
            Tweens::Scale(t, kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo).SetLink(tips);
            _tweenEnabled = true;
        }
        return;
    }
    tips.SetActive(false);
    if (_tweenEnabled) {
        // The tween is stopped before the scale is reset, or it would go on writing the scale; the
        // next pulse then starts from 1.
        Tweens::Kill(&t);
        t.localScale = float3(1);
        _tweenEnabled = false;
    }
}

}  // namespace shoal
