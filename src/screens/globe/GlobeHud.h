#pragma once

namespace shoal {

class GameObject;
class GlobeView;

// The HUD's corner globe: data/ui/globe_hud.json (a ring framing the globe, bottom right) built under
// the HUD's element, with the globe following the shark, and the joystick's copy beside it.
namespace GlobeHud {

// One call from the HUD: builds both under `hud` and returns the corner globe (nullptr when the
// layout does not build; the joystick's copy is attached all the same).
GlobeView* Attach(GameObject& hud);

}  // namespace GlobeHud
}  // namespace shoal
