#pragma once

#include <string_view>

namespace shoal {

// Log texts that the player state and the configuration table share.
namespace SettingsLog {

inline constexpr std::string_view Init = "[settings] init";
// Prefix of the line for each value read at start, coloured for the log viewer.
inline constexpr std::string_view ValueTag = "<color=#FFA100>[settings]</color> ";

}  // namespace SettingsLog
}  // namespace shoal
