/*
 * Trims white space by matching UTF-8 byte sequences directly, so a character is removed whole or
 * not at all. Trim first moves begin forward with SpaceAt, then end backward with SpaceBefore; a
 * text of nothing but spaces ends as an empty view. The result points into the caller's text.
 */
#include "missions/condition/ConditionText.h"

namespace shoal::detail {
namespace {

unsigned char Byte(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// Length of the white-space character that starts at i, or 0.
std::size_t SpaceAt(std::string_view text, std::size_t i) {
    // i must lie inside the text. left stops a cut-off sequence at the end from being read past
    // the view.
    const std::size_t left = text.size() - i;
    const unsigned char c = Byte(text, i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && left >= 2) {
        const unsigned char d = Byte(text, i + 1);
        return (d == 0x85 || d == 0xA0) ? 2 : 0;  // U+0085, U+00A0
    }
    if (left < 3) return 0;
    const unsigned char d = Byte(text, i + 1);
    const unsigned char e = Byte(text, i + 2);
    if (c == 0xE1) return (d == 0x9A && e == 0x80) ? 3 : 0;  // U+1680
    if (c == 0xE2 && d == 0x80) {
        // U+2000..U+200A, U+2028, U+2029, U+202F
        return ((e >= 0x80 && e <= 0x8A) || e == 0xA8 || e == 0xA9 || e == 0xAF) ? 3 : 0;
    }
    if (c == 0xE2) return (d == 0x81 && e == 0x9F) ? 3 : 0;  // U+205F
    if (c == 0xE3) return (d == 0x80 && e == 0x80) ? 3 : 0;  // U+3000
    return 0;
}

// Length of the white-space character that ends just before end, or 0.
std::size_t SpaceBefore(std::string_view text, std::size_t end) {
    // Tries each possible start, and the length must match exactly: in " a" the try at 2 finds a
    // space of 1, so the "a" stays.
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        if (SpaceAt(text, end - length) == length) return length;
    }
    return 0;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t length = SpaceAt(text.substr(0, end), begin);
        if (length == 0) break;
        begin += length;
    }
    while (end > begin) {
        const std::size_t length = SpaceBefore(text.substr(begin, end - begin), end - begin);
        if (length == 0) break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

}  // namespace shoal::detail
