#pragma once

namespace shoal {

class GameObject;
class Main;

// The missions' screens in the game scene, once the menu and the HUD are built under `container`:
// the achievements panel (Main's "Achievement", with its badge on the menu's achievements button),
// the ten-step level strip on the menu, the level bar in the HUD's "Level" and the HUD's
// achievement tips. A part whose place is missing is left out with a log line.
void AttachMissionScreens(Main& main, GameObject& container);

}  // namespace shoal
