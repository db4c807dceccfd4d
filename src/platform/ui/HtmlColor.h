#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace shoal {

// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (case-insensitive) and the CSS
// colour names ("red", "darkslateblue", "transparent"). Leading and trailing spaces are ignored.
// Nothing for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace shoal
