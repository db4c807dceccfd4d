#pragma once

namespace shoal {

// The HUD's timed boosters, and the kind a booster shark on the map gives away.
enum class GameBoosterType { None = 0, Fat = 1, Stop = 2, Coins = 3 };

}  // namespace shoal
