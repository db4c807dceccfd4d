#pragma once

#include <functional>

namespace shoal {

class RectTransform;

// The flight of a mission's reward coins from the window to the counter they go into. `arrived`
// runs once, when the coins reach `target` (at once when there is no target or no layout yet).
// Until the HUD widgets' coin collection takes its place, this is a small flight of our own.
void FlyMissionCoins(RectTransform& from, RectTransform* target, std::function<void()> arrived);

// Seconds from the start of a flight to the coins' arrival.
inline constexpr float kMissionCoinFlightSeconds = 0.9f;

}  // namespace shoal
