/*
 * Updates the health bar once a frame from the player's Health / HealthMax. The Power fill takes
 * the ratio directly, while the marker follows the lost share with easing, through _progress.
 * Reset puts _progress back to 0 and writes the level number; the marker itself moves at the next
 * LateUpdate.
 */
#include "screens/widgets/UIHealth.h"

#include <fmt/format.h>

#include <algorithm>

#include "actors/PlayerTargetBehaviour.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"

namespace shoal {

UIHealth& UIHealth::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("widget_health", &parent);
    GameObject* root = layout.root();
    if (root == nullptr)
        root = &UiBuilder::CreateElement("HealthBar", parent, UiAnchors::Center({300, 60})).gameObject();
    UIHealth& health = root->AddComponent<UIHealth>();
    if (layout.root() != nullptr) {
        health.LevelNext = layout.Find<Text>("LevelNext");
        health.Progress = layout.Find<Image>("Progress");
        health.Power = layout.Find<Image>("Power");
    }
    return health;
}

void UIHealth::Reset() {
    _progress = 0;
    // A Mission() of 4 is reported elsewhere as level 5, so the next one shown is 6.
    if (LevelNext != nullptr) LevelNext->SetText(fmt::format("{}", GameOptions::Mission() + 2));
}

void UIHealth::LateUpdate() {
    const PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance();
    if (player == nullptr || player->HealthMax <= 0) return;
    const float ratio = player->Health / player->HealthMax;
    if (Power != nullptr) Power->SetFillAmount(ratio);
    const float goal = std::clamp(1.0f - ratio, 0.0f, 1.0f);
    // At 0.02 s a frame the marker covers 3 * 0.02 = 6% of the gap. The clamp makes a frame longer
    // than a third of a second land on the goal instead of overshooting it.
    _progress += (goal - _progress) * std::clamp(kEase * Time::DeltaTime(), 0.0f, 1.0f);
    if (Progress != nullptr) {
        float3& p = Progress->transform().localPosition;
        // The marker runs from right to left: progress 0 gives x = 120, 0.5 gives 0 and 1 gives
        // -120.
        p.x = kHalfTrack - 2 * kHalfTrack * _progress;
    }
}

}  // namespace shoal
