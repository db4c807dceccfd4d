#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace shoal {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text in the game's font with rich-text tags, laid out in its rectangle: wrapped at spaces
// and between CJK characters, aligned by `alignment`, overflowing downwards rather than cut.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    void SetText(std::string text);
    const std::string& text() const { return _text; }
    // The text without its tags (what a player reads).
    std::string VisibleText() const;

    void SetFontSize(float size);
    float fontSize() const { return _fontSize; }
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    bool bold = false;  // the whole text
    float lineSpacing = 1.0f;

    // Size of the laid-out text in layout units at the element's current scale (after a layout).
    float2 PreferredSize();

    void Draw(UiDrawContext& context) override;

private:
    struct Placed {
        ScreenQuad quad;  // relative to the rectangle's top-left, pixels
        bool glyph;       // glyph texture (else UI atlas or plain)
        Color tint;       // the run's tag colour
        bool colored;     // false: the element's colour
    };
    struct Atom;  // a character or sprite with its advance in pixels (Text.cpp)
    struct Line;  // a range of atoms
    // Layout and its steps, in order.
    void Layout(float2 pixelScale, float widthPixels);
    uint64_t LayoutHash() const;
    bool LaidOutFor(float2 pixelScale, float widthPixels, uint64_t hash) const;
    void ParseRuns();
    std::vector<Atom> MakeAtoms(float yScale) const;
    std::vector<Line> BreakLines(const std::vector<Atom>& atoms, float widthPixels) const;
    void PlaceLines(const std::vector<Atom>& atoms, const std::vector<Line>& lines, float yScale, float widthPixels);
    void RememberLayout(float2 pixelScale, float widthPixels, uint64_t hash);

    std::string _text;
    float _fontSize = 30;
    std::vector<TextRun> _runs;
    std::vector<Placed> _placed;
    float2 _extent{0, 0};  // pixels
    float2 _laidScale{0, 0};
    float _laidWidth = -1;
    int _laidGeneration = -1;
    uint64_t _laidHash = 0;
    bool _dirty = true;
};

}  // namespace shoal
