#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace shoal {

// The player's language. Every player-facing text is written in the code as its Chinese
// literal; Tr gives the text in the chosen language (the literal itself when the catalogue has
// no entry), and Format fills a built text's numbers into the translated pattern, whose
// placeholders are {0}, {1} ….
namespace Lang {

const std::string& Tr(std::string_view zh);

template <typename... Args>
std::string Format(std::string_view zhPattern, const Args&... args) {
    const std::string& pattern = Tr(zhPattern);
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        // A broken translation must not cost the text: fall back to the literal's own pattern.
        try {
            return fmt::format(fmt::runtime(zhPattern), args...);
        } catch (const fmt::format_error&) {
            return std::string(zhPattern);
        }
    }
}

}  // namespace Lang
}  // namespace shoal
