/*
 * Builds the menu's level strip anew whenever it has to change. Start subscribes to level ends and
 * makes the first strip; each level end then runs Generate, which clears the old steps and derives
 * new ones from the stored level. `_levels` keeps the steps so that Clear can stop their tweens
 * and destroy them.
 */
#include "screens/missions/UILevels.h"

#include <fmt/format.h>

#include <string>

#include "game/GameCore.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"
#include "screens/missions/MissionStyle.h"

namespace shoal {
namespace {

constexpr float kStepSize = 25;
constexpr float kCreatureSize = 40;
constexpr float kBossSize = 50;

void SetIcon(UILevelsBar& step, std::string_view icon, float size) {
    if (step.BossIcon == nullptr) return;
    ShowMissionIcon(step.BossIcon, icon);
    step.BossIcon->rectTransform().SetSize({size, size});
    step.BossIcon->gameObject().SetActive(true);
}

}  // namespace

void UILevelsBar::SetSize(float size) {
    if (Bar != nullptr) Bar->rectTransform().SetSize({size, size});
}

UILevels& UILevels::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("mission_levels", &parent);
    GameObject& host = layout.root() != nullptr ? *layout.root() : parent;
    return host.AddComponent<UILevels>();
}

void UILevels::Start() {
    // Guards against a second subscription, and tells OnDestroy whether `_levelEnd` holds a real
    // token.
    if (!_subscribed) {
        _levelEnd = GameCore::OnLevelEnd.Subscribe([this] { OnLevelEnd(); });
        _subscribed = true;
    }
    Generate();
}

void UILevels::OnDestroy() {
    // The handler captures `this`, so it must not outlive the component.
    if (_subscribed) GameCore::OnLevelEnd.Unsubscribe(_levelEnd);
    Clear();
}

void UILevels::Clear() {
    for (UILevelsBar* step : _levels) {
        // The pulse loops without end, so it is stopped before the transform it scales goes away.
        Tweens::Kill(&step->transform());
        GameObject::Destroy(step->gameObject());
    }
    _levels.clear();
}

void UILevels::Generate() {
    Clear();
    const MissionStyle& style = MissionStyle::Get();
    // Level 23 gives 3: steps 0 to 2 are done, step 3 pulses and 4 to 9 are still to come.
    const int current = GameOptions::Mission() % kSteps;
    const std::string creature = GameOptions::Open();
    for (int i = 0; i < kSteps; ++i) {
        const UiLayout layout = UiLayout::Build("mission_levels_step", &gameObject());
        // Steps made before a failed build are already in `_levels`, so the next Clear still
        // removes them.
        if (layout.root() == nullptr) return;
        GameObject& object = *layout.root();
        object.SetName(fmt::format("bar_{}", i));
        object.transform().localPosition = float3(0, 0, 0);
        UILevelsBar& step = object.AddComponent<UILevelsBar>();
        step.Rect = object.GetComponent<RectTransform>();
        step.Bar = object.GetComponent<Image>();
        if (GameObject* icon = object.Find("BossIcon")) step.BossIcon = icon->GetComponent<Image>();
        if (GameObject* check = object.Find("Check")) step.Check = check->GetComponent<Image>();
        // 4.5 is the middle of 0 to 9, which centres the strip: the steps run from -396 to 396.
        if (step.Rect != nullptr) step.Rect->anchoredPosition = {(static_cast<float>(i) - 4.5f) * kStepSpacing, 0};
        if (step.Bar != nullptr) step.Bar->color = i < current ? style.finished : style.fresh;
        step.SetSize(kStepSize);
        // Hidden first, because SetIcon below switches it on again for the steps that carry an
        // icon.
        if (step.BossIcon != nullptr) step.BossIcon->gameObject().SetActive(false);
        if (step.Check != nullptr) step.Check->gameObject().SetActive(i < current);
        if (i == current) {
            // Replaces the colour set above, which counts the current step among those to come.
            if (step.Bar != nullptr) step.Bar->color = style.current;
            Tweens::Scale(object.transform(), kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
        }
        // With no creature to show, step 5 stays a plain dot.
        if (i == 5 && !creature.empty()) SetIcon(step, creature, kCreatureSize);
        if (i == kSteps - 1) SetIcon(step, "boss", kBossSize);
        _levels.push_back(&step);
    }
}

}  // namespace shoal
