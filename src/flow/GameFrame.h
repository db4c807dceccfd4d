#pragma once

#include "platform/Math.h"

namespace shoal {

class IRenderer;

// The game's parts of the frame: what the tween phase runs and what the draw phase draws.
// Installs the three below as the frame's simulation, tween and draw phases.
void InstallGameFrame();
void UpdateUiMotion(float dt, float unscaledDt);
void SimulateScene(float dt);
// The whole draw phase: world (camera, fish, sprites), then the UI.
void DrawScene(IRenderer& renderer);

}  // namespace shoal
