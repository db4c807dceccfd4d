#pragma once

namespace shoal {

// The game's own steps of the frame, added once at start-up: tweens, the frame's start (the main
// camera's view, or the backdrop when no camera is up, as on the splash) and the UI over
// everything. Systems add their own steps (the sea's simulation and drawing, for one) themselves.
void InstallGameFrame();

}  // namespace shoal
