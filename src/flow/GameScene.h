#pragma once

namespace shoal {

// The game scene as far as it exists: the driver enters the menu and an empty menu panel shows
// until the screen controller takes over.
void BuildGameScene();

}  // namespace shoal
