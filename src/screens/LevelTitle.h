#pragma once

#include <string>

namespace shoal {

// The level's name as the player reads it: "首领关卡" on a boss level, else "第 N 天" (N counted
// from 1), translated; Upper gives it in capitals where the language has them.
std::string LevelTitle();
std::string LevelTitleUpper();
// A count with thousands separators: 3725 -> "3,725".
std::string GroupThousands(long long value);

}  // namespace shoal
