#pragma once

#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace shoal {

// The game's named colours, each written once in data/ui/palette.json as "name": "#RRGGBB" or
// "#RRGGBBAA". Layouts and code ask for colours by name, so a colour changes in one place.
// Read on first use and kept for the run (reset with the scene's services).
class UiPalette {
public:
    // The colour called `name`; white, with one log line per unknown name, when there is none.
    static Color Get(std::string_view name);
    // The same without the fallback and the log line.
    static std::optional<Color> Find(std::string_view name);

    // Replaces the palette by the one in this JSON text (tests and tools; the game reads its file).
    static void Load(std::string_view json);
};

}  // namespace shoal
