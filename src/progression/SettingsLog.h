#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shoal {

// Log texts that the player state and the configuration table share.
namespace SettingsLog {

inline constexpr std::string_view Init = "[settings] init";
// Prefix of the line for each value read at start, coloured for the log viewer.
inline constexpr std::string_view ValueTag = "<color=#FFA100>[settings]</color> ";

// At most this many bytes of an outside text go into a log line.
inline constexpr size_t kExcerptBytes = 200;

// `text` as a log line may show it: whole when short, otherwise its first bytes (never half a UTF-8
// character) followed by "… (N bytes)".
std::string Excerpt(std::string_view text);

}  // namespace SettingsLog
}  // namespace shoal
