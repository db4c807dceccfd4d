/*
 * Lays out a string as positioned quads and draws them. Layout splits the parsed runs into atoms,
 * groups the atoms into lines and places each line's quads relative to the rectangle's top-left in
 * pixels; Draw only adds the origin, the texture and the colour. The result is kept until the
 * text, the font size, a hashed setting, the scale, the width or the font's atlas generation
 * changes. PreferredSize goes through the same Layout, so measuring and drawing share one cached
 * result.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"

namespace shoal {
namespace {

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

float BoldOffset(float px) {
    return std::max(1.0f, std::round(px / 24.0f));
}

ScreenQuad MakeQuad(float2 min, float2 max, float2 uvMin, float2 uvMax) {
    ScreenQuad q;
    q.min = min;
    q.max = max;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    return q;
}

}  // namespace

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

std::string Text::VisibleText() const {
    return richText ? RichText::Visible(_text) : _text;
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    _dirty = true;
}

// Wraps at the rectangle's current width, so the answer depends on that width while `wrap` is on.
// The extent is in pixels and is divided by the scale to get layout units; the lower bound keeps a
// zero scale from dividing by zero.
float2 Text::PreferredSize() {
    const RectTransform& rt = rectTransform();
    const float2 scale = rt.pixelScale();
    Layout(scale, rt.ScreenRect().width());
    return _extent / glm::max(scale, float2(1e-6f));
}

// `run` indexes _runs, which is how PlaceLines finds the colour, strike and sprite name again.
// `cp` stays 0 for a sprite, and a newline keeps an advance of 0.
struct Text::Atom {
    char32_t cp = 0;
    int run = 0;
    float advance = 0;
    float px = 0;
    bool space = false;
    bool newline = false;
    bool sprite = false;
    bool breakAfter = false;
};

// Half-open: `end` is one past the last atom, and the newline that ended the line is not in the
// range.
struct Text::Line {
    size_t begin, end;
};

void Text::Layout(float2 pixelScale, float widthPixels) {
    const uint64_t hash = LayoutHash();
    if (!_dirty && LaidOutFor(pixelScale, widthPixels, hash)) return;
    if (_dirty) ParseRuns();
    Font& font = Font::Default();
    // Measuring and placing both ask the font for glyphs, and either can change the atlas
    // generation. Everything is then redone once; the limit of two keeps a text from looping here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int generation = font.atlasGeneration();
        const std::vector<Atom> atoms = MakeAtoms(pixelScale.y);
        PlaceLines(atoms, BreakLines(atoms, widthPixels), pixelScale.y, widthPixels);
        if (font.atlasGeneration() == generation) break;
        // The glyph texture was cleared while placing: the earlier glyphs' places are stale.
    }
    RememberLayout(pixelScale, widthPixels, hash);
}

// The settings besides the text, size and rectangle that change the layout.
uint64_t Text::LayoutHash() const {
    // `alignment` runs from 0 to 8 and so fits bits 1 to 4, clear of the three flags at bits 5, 6
    // and 7.
    return std::hash<float>{}(lineSpacing) ^ (static_cast<uint64_t>(alignment) << 1) ^
           (static_cast<uint64_t>(wrap) << 5) ^ (static_cast<uint64_t>(richText) << 6) ^
           (static_cast<uint64_t>(bold) << 7);
}

// The font is shared, so another text can change the atlas generation. Comparing it makes this
// text place its glyphs again even though nothing of its own has changed.
bool Text::LaidOutFor(float2 pixelScale, float widthPixels, uint64_t hash) const {
    return _laidScale == pixelScale && _laidWidth == widthPixels &&
           _laidGeneration == Font::Default().atlasGeneration() && _laidHash == hash;
}

void Text::ParseRuns() {
    RichText::Style style;
    style.size = _fontSize;
    style.bold = bold;
    RichText::Parse(_text, style, richText, _runs);
}

// Atoms: every character and sprite with its advance in pixels.
std::vector<Text::Atom> Text::MakeAtoms(float yScale) const {
    Font& font = Font::Default();
    std::vector<Atom> atoms;
    for (int r = 0; r < static_cast<int>(_runs.size()); ++r) {
        const TextRun& run = _runs[static_cast<size_t>(r)];
        const float px = run.size * yScale;
        if (!run.sprite.empty()) {
            const UiSprite* sprite = UiAtlas::Default().Find(run.sprite);
            // A sprite that is not in the atlas counts as square: it still takes up room in the
            // line, though PlaceLines draws nothing for it.
            const float aspect = sprite != nullptr && sprite->size.y > 0 ? sprite->size.x / sprite->size.y : 1.0f;
            Atom a;
            a.run = r;
            a.px = px;
            a.sprite = true;
            // A tenth of the size is added as spacing, and PlaceLines puts half of it on the left.
            // At 40 px and aspect 1.5 the advance is 60 + 4 = 64, with the icon drawn 60 wide and
            // 2 in.
            a.advance = px * aspect + px * 0.1f;
            a.breakAfter = true;
            atoms.push_back(a);
            continue;
        }
        for (size_t i = 0; i < run.text.size(); ++i) {
            const char32_t c = run.text[i];
            Atom a;
            a.cp = c;
            a.run = r;
            a.px = px;
            a.newline = c == U'\n';
            a.space = c == U' ' || c == U'\t';
            if (!a.newline) {
                // Scales the advance by the ratio of the wanted size to its whole-pixel size, as
                // PlaceLines does with the quad: 20.4 px gives 20.4 / 20 = 1.02. A tab is measured
                // as one space.
                a.advance = font.GetGlyph(c == U'\t' ? U' ' : c, px).advance * (px / std::max(1.0f, std::round(px)));
                if (run.bold) a.advance += BoldOffset(px);
                // Kerning looks only inside the run, so no pair is kerned across a change of tag.
                if (i + 1 < run.text.size()) a.advance += font.Kerning(c, run.text[i + 1], px);
            }
            const char32_t next = i + 1 < run.text.size() ? run.text[i + 1] : 0;
            // Looking at the next character also allows a break between a Latin letter and a CJK
            // character that follows it in the same run.
            a.breakAfter = a.space || IsCjk(c) || IsCjk(next);
            atoms.push_back(a);
        }
    }
    return atoms;
}

// Lines: break at the last opportunity before the width runs out, else before the atom.
std::vector<Text::Line> Text::BreakLines(const std::vector<Atom>& atoms, float widthPixels) const {
    std::vector<Line> lines;
    size_t begin = 0;
    // Equality is let through on purpose: empty text still yields one empty line, and a newline at
    // the very end yields an empty last line, so both count in the height.
    while (begin <= atoms.size()) {
        float x = 0;
        size_t i = begin;
        size_t lastBreak = SIZE_MAX;
        size_t end = atoms.size();
        // One past the valid starts means the text ran out; a newline or a wrap replaces it.
        size_t next = atoms.size() + 1;
        for (; i < atoms.size(); ++i) {
            const Atom& a = atoms[i];
            if (a.newline) {
                end = i;
                next = i + 1;
                break;
            }
            // Half a pixel of slack absorbs rounding: at width 100 with x at 95, an advance of 5.4
            // stays and 5.6 wraps. Requiring i > begin puts at least one atom on each wrapped
            // line, without which a very narrow width would never advance. Spaces may hang over
            // the edge.
            if (wrap && widthPixels > 0 && x + a.advance > widthPixels + 0.5f && i > begin && !a.space) {
                // If "ab cd" overflows at the d, lastBreak is the space at index 2, so this line
                // is 0 to 3 and the next begins at the c.
                end = lastBreak != SIZE_MAX ? lastBreak + 1 : i;
                next = end;
                break;
            }
            x += a.advance;
            if (a.breakAfter) lastBreak = i;
        }
        lines.push_back({begin, end});
        if (next > atoms.size()) break;
        begin = next;
        // A wrapped line does not start with the space it broke at.
        while (begin < atoms.size() && atoms[begin].space && !atoms[begin - 1].newline) ++begin;
    }
    return lines;
}

// Places every line's glyphs, icons and strike-throughs, aligned in the width; sets the extent.
void Text::PlaceLines(const std::vector<Atom>& atoms, const std::vector<Line>& lines, float yScale, float widthPixels) {
    Font& font = Font::Default();
    _placed.clear();
    _extent = {0, 0};
    const float basePx = _fontSize * yScale;
    float y = 0;
    for (const Line& line : lines) {
        // Starting from the base font size gives an empty line its height; larger runs can only
        // raise it.
        float ascent = font.Ascent(basePx);
        float lineHeight = font.LineHeight(basePx);
        float width = 0;
        // Trailing spaces are left out of the width, so centred and right-aligned lines are
        // positioned by what is visible.
        size_t visibleEnd = line.end;
        while (visibleEnd > line.begin && atoms[visibleEnd - 1].space) --visibleEnd;
        for (size_t i = line.begin; i < line.end; ++i) {
            ascent = std::max(ascent, font.Ascent(atoms[i].px));
            lineHeight = std::max(lineHeight, font.LineHeight(atoms[i].px));
            if (i < visibleEnd) width += atoms[i].advance;
        }
        lineHeight *= lineSpacing;
        float x = 0;
        // The anchors are listed row by row in threes: MiddleRight is 5, so its column is 5 % 3 =
        // 2 and its row, used in Draw, is 5 / 3 = 1.
        const int column = static_cast<int>(alignment) % 3;
        if (column == 1) x = (widthPixels - width) * 0.5f;
        if (column == 2) x = widthPixels - width;
        x = std::round(x);
        const float baseline = std::round(y + ascent);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Atom& a = atoms[i];
            const TextRun& run = _runs[static_cast<size_t>(a.run)];
            if (a.sprite) {
                if (const UiSprite* sprite = UiAtlas::Default().Find(run.sprite)) {
                    const float h = a.px;
                    const float w = a.advance - a.px * 0.1f;
                    // The icon stands 85% above the baseline and 15% below it: at 40 px, 34 up and
                    // 6 down.
                    const float2 min(x + a.px * 0.05f, baseline - h * 0.85f);
                    // Icons keep their own colours; only the text's opacity applies.
                    _placed.push_back({MakeQuad(min, min + float2(w, h), sprite->uvMin, sprite->uvMax), false,
                                       Color(1, 1, 1, 1), true});
                }
            } else if (!a.space) {
                const Font::Glyph& g = font.GetGlyph(a.cp, a.px);
                const float k = a.px / std::max(1.0f, std::round(a.px));
                if (!g.empty) {
                    const float2 min(std::round(x) + g.offset.x * k, baseline + g.offset.y * k);
                    const ScreenQuad q = MakeQuad(min, min + g.size * k, g.uvMin, g.uvMax);
                    _placed.push_back({q, true, run.color, run.colored});
                    if (run.bold) {
                        // Bold is the same glyph drawn a second time, shifted sideways.
                        ScreenQuad b = q;
                        b.min.x += BoldOffset(a.px);
                        b.max.x += BoldOffset(a.px);
                        _placed.push_back({b, true, run.color, run.colored});
                    }
                }
            }
            if (run.strike && i < visibleEnd) {
                // The bar scales with the text but never gets thinner than a pixel: 42 px gives 3,
                // 14 px gives 1.
                const float thickness = std::max(1.0f, std::round(a.px / 14.0f));
                const float top = std::round(baseline - a.px * 0.3f - thickness * 0.5f);
                const float2 uv = font.whiteUv();
                _placed.push_back(
                    {MakeQuad({x, top}, {x + a.advance, top + thickness}, uv, uv), true, run.color, run.colored});
            }
            x += a.advance;
        }
        _extent.x = std::max(_extent.x, width);
        y += lineHeight;
    }
    _extent.y = y;
}

void Text::RememberLayout(float2 pixelScale, float widthPixels, uint64_t hash) {
    _dirty = false;
    _laidScale = pixelScale;
    _laidWidth = widthPixels;
    _laidGeneration = Font::Default().atlasGeneration();
    _laidHash = hash;
}

void Text::Draw(UiDrawContext& context) {
    if (_text.empty()) return;
    const RectTransform& rt = rectTransform();
    const UiRect screen = rt.ScreenRect();
    // Must come before the textures are fetched, because layout is what requests the glyphs.
    Layout(rt.pixelScale(), screen.width());
    if (_placed.empty()) return;
    Font& font = Font::Default();
    const TextureId glyphs = font.Texture(*context.renderer);
    const TextureId sprites = UiAtlas::Default().Texture(*context.renderer);
    const int row = static_cast<int>(alignment) / 3;
    float top = screen.min.y;
    // A block taller than the rectangle starts above it here: height 100 and extent 140 move the
    // top by -20.
    if (row == 1) top += (screen.height() - _extent.y) * 0.5f;
    if (row == 2) top += screen.height() - _extent.y;
    // Whole pixels: glyphs rasterised at their size stay sharp.
    const float2 origin = glm::round(float2(screen.min.x, top));
    const Color base = DrawColor(context);
    for (const Placed& p : _placed) {
        ScreenQuad q = p.quad;
        q.min += origin;
        q.max += origin;
        q.texture = p.glyph ? glyphs : sprites;
        // A tagged colour replaces the element's colour but is still faded by its opacity: tag
        // alpha 0.8 under 0.5 gives 0.4.
        q.color = p.colored ? Color(p.tint.r, p.tint.g, p.tint.b, p.tint.a * base.a) : base;
        if (!p.glyph) q.color = Color(1, 1, 1, base.a);
        context.Add(q);
    }
}

}  // namespace shoal
