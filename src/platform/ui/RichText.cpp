/*
 * Turns tagged text into styled runs and converts between UTF-8 and code points. Parse decodes the
 * bytes, walks the code points and hands the body of a "<...>" candidate to Recognise, which
 * judges it against the nesting state without changing that state. Parse alone updates the state,
 * and it closes the current run before doing so, which is what keeps one style per run. Visible
 * goes through the same parser and joins the runs' text, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/ui/HtmlColor.h"

namespace shoal {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Colours and sizes are stacks because a closing tag brings back the value outside it; for bold
// and strike a depth is enough, since nested levels look the same.
struct RichTextState {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int strike = 0;
};

// An empty result means "not a tag" to Recognise, whether the body was empty or held a non-ASCII
// character.
std::string Lower(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c >= 0x80) return {};  // tags are ASCII; anything else is not a tag
        out.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
    }
    return out;
}

// The narrowing loses nothing because Recognise calls this only after Lower has accepted the body,
// so each character is below 0x80.
std::string Ascii(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

// Strips one matching pair. The length test keeps a lone quote from serving as both ends, and a
// mixed pair such as "red' comes back unchanged. The result is a view into the caller's string.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// "24" and "24px" both give 24, while "24em" fails because parsing must reach the end. `size` may
// be written even when the result is false ("2000" is parsed, then refused), so use it only on
// true.
bool ParseSize(std::string_view text, float& size) {
    if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, size);
    return ec == std::errc{} && ptr == end && size > 0 && size <= 1000;
}

// What a recognised tag does.
struct Tag {
    enum class Kind { None, Bold, EndBold, Strike, EndStrike, Color, EndColor, Size, EndSize, Sprite };
    Kind kind = Kind::None;
    Color color{1, 1, 1, 1};
    float size = 0;
    std::string sprite;
};

// Closing tags are recognised only while one of their kind is open. Parse relies on this: its
// pop_back calls and decrements have no checks of their own.
Tag Recognise(std::u32string_view body, const RichTextState& state) {
    Tag tag;
    const std::string lower = Lower(body);
    if (lower.empty()) return tag;
    if (lower == "b")
        tag.kind = Tag::Kind::Bold;
    else if (lower == "/b" && state.bold > 0)
        tag.kind = Tag::Kind::EndBold;
    else if (lower == "s")
        tag.kind = Tag::Kind::Strike;
    else if (lower == "/s" && state.strike > 0)
        tag.kind = Tag::Kind::EndStrike;
    else if (lower == "/color" && !state.colors.empty())
        tag.kind = Tag::Kind::EndColor;
    else if (lower == "/size" && !state.sizes.empty())
        tag.kind = Tag::Kind::EndSize;
    else if (lower.starts_with("color=")) {
        // 6 is the length of "color=". A colour that does not parse leaves the kind at None, so
        // the whole tag stays visible as text.
        if (auto color = ParseHtmlColor(Unquote(std::string_view(lower).substr(6)))) {
            tag.kind = Tag::Kind::Color;
            tag.color = *color;
        }
    } else if (lower.starts_with("size=")) {
        if (ParseSize(Unquote(std::string_view(lower).substr(5)), tag.size)) tag.kind = Tag::Kind::Size;
    } else if (lower.starts_with("sprite name=")) {
        // Sprite names keep their case.
        const std::string original = Ascii(body);
        // Ascii and Lower both give one char per code point, so the prefix length of 12 found in
        // the lowercase copy also fits the original.
        const std::string_view name = Unquote(std::string_view(original).substr(12));
        // Refuses bodies with further attributes: from name="a" x="b" Unquote takes only the outer
        // quotes, and the quotes, space and equals sign left inside fail here.
        const bool plain = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '=';
        });
        if (plain) {
            tag.kind = Tag::Kind::Sprite;
            tag.sprite = std::string(name);
        }
    }
    return tag;
}

}  // namespace

// Never fails: each byte that cannot start a valid sequence becomes one U+FFFD. The bytes E2 82 41
// give U+FFFD, U+FFFD, "A".
std::u32string RichText::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        // The lead byte gives the sequence length and its payload bits. A stray continuation byte,
        // or 0xF8 and above, matches no branch and leaves length 0, which is invalid.
        if (b0 < 0x80) {
            length = 1;
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
        }
        // Checking the length first keeps the loop below from reading past the end of a truncated
        // text.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length. C0 AF decodes to 0x2F, below the two-byte minimum of
        // 0x80, and is refused.
        if (valid && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            // Skips one byte, not the claimed length, so a good character after a broken lead byte
            // is not swallowed.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

// Does no range check; it expects code points such as DecodeUtf8 yields. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
std::string RichText::EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// "a<b>b</b>" gives a plain run "a" and a bold run "b"; empty text gives no runs.
void RichText::Parse(std::string_view text, const Style& base, bool rich, std::vector<TextRun>& out) {
    out.clear();
    const std::u32string chars = DecodeUtf8(text);
    RichTextState state;
    TextRun run;
    // The base bold is or-ed in, so no closing tag can switch it off. White is only a filler when
    // `colored` is false.
    const auto styleRun = [&](TextRun& r) {
        r.colored = !state.colors.empty();
        r.color = r.colored ? state.colors.back() : Color(1, 1, 1, 1);
        r.size = state.sizes.empty() ? base.size : state.sizes.back();
        r.bold = base.bold || state.bold > 0;
        r.strike = state.strike > 0;
    };
    // Empty runs are dropped, so adjacent tags leave nothing between them. The fresh run takes the
    // state as it is now, hence the second styleRun after a tag has changed it.
    const auto flush = [&] {
        if (!run.text.empty()) out.push_back(run);
        run = TextRun{};
        styleRun(run);
    };
    styleRun(run);
    size_t i = 0;
    while (i < chars.size()) {
        const char32_t c = chars[i];
        if (rich && c == U'<') {
            // Stopping at either bracket lets a stray "<" stay text: in "1 < <b>2" the first one
            // meets another "<" and is kept, and the second opens the tag.
            const size_t close = chars.find_first_of(U"<>", i + 1);
            if (close != std::u32string::npos && chars[close] == U'>') {
                const Tag tag = Recognise(std::u32string_view(chars).substr(i + 1, close - i - 1), state);
                if (tag.kind != Tag::Kind::None) {
                    // Must come before the switch, so that the text collected so far goes out
                    // ahead of a sprite.
                    flush();
                    switch (tag.kind) {
                        case Tag::Kind::Bold: ++state.bold; break;
                        case Tag::Kind::EndBold: --state.bold; break;
                        case Tag::Kind::Strike: ++state.strike; break;
                        case Tag::Kind::EndStrike: --state.strike; break;
                        case Tag::Kind::Color: state.colors.push_back(tag.color); break;
                        case Tag::Kind::EndColor: state.colors.pop_back(); break;
                        case Tag::Kind::Size: state.sizes.push_back(tag.size); break;
                        case Tag::Kind::EndSize: state.sizes.pop_back(); break;
                        case Tag::Kind::Sprite: {
                            TextRun sprite;
                            styleRun(sprite);
                            sprite.sprite = tag.sprite;
                            out.push_back(std::move(sprite));
                            break;
                        }
                        case Tag::Kind::None: break;
                    }
                    styleRun(run);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A "<" that starts no tag also lands here. Only that character is consumed; the rest of
        // the body is scanned as usual.
        run.text.push_back(c);
        ++i;
    }
    flush();
}

std::string RichText::Visible(std::string_view text) {
    std::vector<TextRun> runs;
    // The default style does no harm, as only the text of the runs is used.
    Parse(text, Style{}, true, runs);
    std::u32string visible;
    for (const TextRun& run : runs) visible += run.text;
    return EncodeUtf8(visible);
}

}  // namespace shoal
