/*
 * Turns the shark's health into the in-play level bar. Build looks up the widgets and calls Reset
 * for the level numbers; after that LateUpdate sets the fill straight from the health, while the
 * marker eases towards the share of health lost. Without a shark the bar stays as it was.
 */
#include "screens/missions/UILevel.h"

#include <fmt/format.h>

#include <algorithm>

#include "actors/PlayerTargetBehaviour.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameOptions.h"

namespace shoal {

UILevel& UILevel::Build(GameObject& parent) {
    const UiLayout layout = UiLayout::Build("mission_level", &parent);
    GameObject& host = layout.root() != nullptr ? *layout.root() : parent;
    UILevel& bar = host.AddComponent<UILevel>();
    if (layout.root() != nullptr) {
        bar.Level = layout.Find<Text>("Level");
        bar.LevelNext = layout.Find<Text>("LevelNext");
        bar.Progress = layout.Find<RectTransform>("Progress");
        bar.Power = layout.Find<Image>("Power");
    }
    bar.Reset();
    return bar;
}

void UILevel::Reset() {
    _progress = 0;
    const int level = GameOptions::Mission();
    // The stored level counts from 0, so 0 shows as 1 and 2. The wider type keeps the sum from
    // overflowing.
    if (Level != nullptr) Level->SetText(fmt::format("{}", static_cast<int64_t>(level) + 1));
    if (LevelNext != nullptr) LevelNext->SetText(fmt::format("{}", static_cast<int64_t>(level) + 2));
}

void UILevel::LateUpdate() {
    const PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance();
    if (shark == nullptr) return;
    const float health = shark->HealthMax > 0 ? shark->Health / shark->HealthMax : 0.0f;
    if (Power != nullptr) Power->SetFillAmount(health);
    const float goal = std::clamp(1.0f - health, 0.0f, 1.0f);
    // A 0.02 second frame closes 6% of the gap. The cap at 1 keeps a long frame from overshooting
    // the goal.
    _progress += (goal - _progress) * std::min(1.0f, kEase * Time::DeltaTime());
    if (Progress != nullptr) {
        // Progress 0 to 1 runs from -120 to 120 about the track's centre, while the marker's
        // height shrinks from 70 to 56.
        Progress->anchoredPosition.x = _progress * kTrack - kTrack * 0.5f;
        Progress->SetSize({70, (100 - 20 * _progress) * 0.7f});
    }
}

}  // namespace shoal
