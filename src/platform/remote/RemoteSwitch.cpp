/*
 * Reads remote text as a bool or an int without exceptions or partial results: a value comes back
 * only when the whole text matches, so even a surrounding space rejects it.
 */
#include "platform/remote/RemoteSwitch.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace shoal {
namespace {

// Only `text` is lowered, so `word` must be lower case already. The four-iterator std::equal makes
// different lengths unequal.
bool EqualsIgnoreCase(std::string_view text, std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
}

}  // namespace

std::optional<bool> RemoteSwitch::ParseBool(std::string_view text) {
    if (text == "1" || EqualsIgnoreCase(text, "true")) return true;
    if (text == "0" || EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int> RemoteSwitch::ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars takes a minus but not a plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12ab" stops with ptr before end, and a number past the int range sets ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace shoal
