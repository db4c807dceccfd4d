#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace shoal {

// One stretch of text with one style, or one inline sprite.
struct TextRun {
    std::u32string text;  // empty for a sprite
    std::string sprite;   // <sprite name=...>
    Color color{1, 1, 1, 1};
    bool colored = false;  // inside a <color> tag (else the element's colour applies)
    float size = 0;        // font size in layout units
    bool bold = false;
    bool strike = false;
};

// The rich-text tags the screens use: <color=...> (any HTML colour) </color>, <size=N> </size>,
// <b> </b>, <s> </s> and <sprite name=...> (also name="..."). Tags nest; a closing tag ends the
// latest of its kind. Anything that is not one of these exactly, a closing tag without its
// opening one included, stays in the text as written. Invalid UTF-8 bytes become U+FFFD.
class RichText {
public:
    struct Style {
        float size = 30;
        bool bold = false;
    };

    // Runs of `text` with `base` as the style outside every tag. `rich` false: one plain run.
    static void Parse(std::string_view text, const Style& base, bool rich, std::vector<TextRun>& out);
    // The text a reader sees: tags removed, sprites as nothing.
    static std::string Visible(std::string_view text);
    static std::u32string DecodeUtf8(std::string_view text);
    static std::string EncodeUtf8(std::u32string_view text);
};

}  // namespace shoal
