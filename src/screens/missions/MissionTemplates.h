#pragma once

namespace shoal {

// The mission window templates, each built from its layout with a UIMission on its root:
// "Prefab/UI/Mission" (bonus goals, tips, special places; data/ui/mission_window.json),
// "Prefab/UI/MissionBar" (the main mission; mission_bar.json) and "Prefab/UI/MissionIcon" (the
// main mission of a boss level; mission_icon.json). The last two take on the current level's
// mission as they are made (SetMain).
namespace MissionTemplates {

inline constexpr const char* kWindow = "Prefab/UI/Mission";
inline constexpr const char* kBar = "Prefab/UI/MissionBar";
inline constexpr const char* kIcon = "Prefab/UI/MissionIcon";

void Register();

}  // namespace MissionTemplates
}  // namespace shoal
