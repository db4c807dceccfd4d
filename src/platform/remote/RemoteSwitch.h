#pragma once

#include <optional>
#include <string_view>

namespace shoal {

// How an A/B switch's remote text is read. An empty text, or one that does not parse, gives no
// value, and the switch takes its built-in default.
class RemoteSwitch {
public:
    // "true" or "false" in any letter case, "1" or "0".
    static std::optional<bool> ParseBool(std::string_view text);
    // A decimal integer with an optional sign, inside the int range.
    static std::optional<int> ParseInt(std::string_view text);
};

}  // namespace shoal
