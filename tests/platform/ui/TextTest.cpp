/*
 * Draws text elements on a recording screen and checks the quads that come out: their number,
 * colour, size, texture and place. Texts are created first and get their quads when the harness
 * steps a frame, so a test steps before it looks at the renderer. Glyphs and sprites come from
 * different textures, which is how the tests tell them apart.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiFixture.h"

namespace shoal {
namespace {

using testing::UiFixture;

// The canvas is created by the first call to Make, so a test that needs only the font builds no
// UI.
class TextTest : public UiFixture {
protected:
    Text& Make(std::string text, float2 size = {1000, 80}, float fontSize = 40) {
        if (canvas == nullptr) canvas = &UiBuilder::CreateCanvas("Canvas", nullptr, {1280, 720});
        // Counted up before use, so the first text is named T1 and sits at y = 200, the sixth at y
        // = -300. Rows are 100 apart and 80 high by default, so they do not overlap.
        ++count;
        // One row each, so their quads tell apart by position.
        const float2 at(0, 300 - 100 * static_cast<float>(count));
        return UiBuilder::CreateText("T" + std::to_string(count), canvas->gameObject(), UiAnchors::Center(size, at),
                                     std::move(text), fontSize, Color(1, 1, 1, 1), TextAnchor::UpperLeft);
    }
    // Quads drawn with the glyph texture this frame.
    int GlyphQuads() {
        int n = 0;
        // Compares textures to leave out quads that are not glyphs, such as sprites from the UI
        // atlas.
        for (const ScreenQuad& q : harness->renderer().Quads()) n += q.texture == glyphTexture() ? 1 : 0;
        return n;
    }
    TextureId glyphTexture() { return Font::Default().Texture(harness->renderer()); }

    Canvas* canvas = nullptr;
    int count = 0;
};

TEST_F(TextTest, TheCjkFontIsFoundAndHasChineseGlyphs) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded()) << "no font for zh-cn";
    EXPECT_TRUE(font.HasGlyph(U'天'));
    EXPECT_TRUE(font.HasGlyph(U'%'));
    const Font::Glyph& g = font.GetGlyph(U'鱼', 40);
    EXPECT_FALSE(g.empty);
    // The size is the line's pixel height (ascent to descent); a CJK glyph's em is a little less.
    EXPECT_GT(g.advance, 0.75f * 40);
    EXPECT_LT(g.advance, 1.05f * 40);
}

TEST_F(TextTest, ChineseTextDrawsOneQuadPerGlyphInItsColour) {
    Text& t = Make("现在是 1 天", {1000, 80});
    t.color = Color(1, 0.5f, 0, 1);
    harness->Step();
    EXPECT_EQ(GlyphQuads(), 5);  // spaces draw nothing
    for (const ScreenQuad& q : harness->renderer().Quads()) EXPECT_EQ(q.color, Color(1, 0.5f, 0, 1));
    const ImageRGBA& atlas = Font::Default().AtlasImage();
    int covered = 0;
    // Starts at byte 3 and goes in steps of 4 to read only the alpha of each RGBA pixel. Counting
    // those more than half covered shows that glyphs were really drawn into the atlas, not just
    // given room there.
    for (size_t i = 3; i < atlas.pixels.size(); i += 4) covered += atlas.pixels[i] > 128 ? 1 : 0;
    EXPECT_GT(covered, 200);
}

TEST_F(TextTest, EachTagChangesWhatIsDrawn) {
    Text& plain = Make("AB");
    Text& bold = Make("<b>AB</b>");
    // Rows of 80 units: six texts fit between y = 200 and y = -300.
    Text& strike = Make("<s>AB</s>");
    Text& colour = Make("A<color=#F9D041>B</color>");
    Text& sized = Make("A<size=80>B</size>");
    Text& sprite = Make("A <sprite name=emoji_check>");
    harness->Step();
    // Assigns a quad to the text whose rectangle holds the quad's centre, and keeps the drawing
    // order. This works only while the rows stay apart.
    const auto quads = [&](Text& t) {
        std::vector<ScreenQuad> out;
        const UiRect r = t.rectTransform().ScreenRect();
        for (const ScreenQuad& q : harness->renderer().Quads()) {
            if (r.Contains((q.min + q.max) * 0.5f)) out.push_back(q);
        }
        return out;
    };
    EXPECT_EQ(quads(plain).size(), 2u);
    EXPECT_EQ(quads(bold).size(), 4u);    // each glyph twice, offset
    EXPECT_EQ(quads(strike).size(), 4u);  // a line under each glyph's advance
    const auto coloured = quads(colour);
    ASSERT_EQ(coloured.size(), 2u);
    EXPECT_EQ(coloured[0].color, Color(1, 1, 1, 1));
    EXPECT_NEAR(coloured[1].color.r, 0xF9 / 255.0f, 1e-6);
    const auto big = quads(sized);
    ASSERT_EQ(big.size(), 2u);
    // Size 80 is twice the default 40, but A and B differ in shape, so the test asks for 1.6 times
    // the height instead of exactly 2.
    EXPECT_GT(big[1].max.y - big[1].min.y, 1.6f * (big[0].max.y - big[0].min.y));
    const auto icon = quads(sprite);
    // One quad for the A and one for the icon; the space between them has none.
    ASSERT_EQ(icon.size(), 2u);
    EXPECT_EQ(icon[1].texture, UiAtlas::Default().Texture(harness->renderer()));
    // T6 is the sixth text made above. Text gives what is left without the tag, RawText the string
    // as it was set.
    EXPECT_EQ(harness->Text("Canvas/T6"), "A ");
    EXPECT_EQ(harness->RawText("Canvas/T6"), "A <sprite name=emoji_check>");
}

TEST_F(TextTest, LongTextWrapsBetweenChineseCharactersAndAtSpaces) {
    // Ten characters without a space, each more than 30 wide going by the glyph test above, need
    // over 300 units and cannot fit on one line of 200.
    Text& cjk = Make("吃掉一百条鱼然后回家", {200, 80}, 40);
    Text& latin = Make("Fish caught: 120 today", {200, 80}, 40);
    harness->Step();
    const float2 a = cjk.PreferredSize();
    EXPECT_LE(a.x, 200.5f);
    EXPECT_GE(a.y, 2 * Font::Default().LineHeight(40) - 1);  // more than one line
    const float2 b = latin.PreferredSize();
    EXPECT_LE(b.x, 200.5f);
    // Without wrapping the same text is a single line, so it gets wider than the rectangle and
    // lower than before.
    latin.wrap = false;
    EXPECT_GT(latin.PreferredSize().x, 200);
    EXPECT_LT(latin.PreferredSize().y, b.y);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    Text& t = Make("100%", {400, 80}, 40);
    t.alignment = TextAnchor::MiddleCenter;
    harness->Step();
    // Both start beyond any real position, so the first quad replaces them.
    float minX = 1e9f, maxX = -1e9f;
    for (const ScreenQuad& q : harness->renderer().Quads()) {
        minX = std::min(minX, q.min.x);
        maxX = std::max(maxX, q.max.x);
    }
    const UiRect r = t.rectTransform().ScreenRect();
    // Quads cover the ink of the glyphs and not their full advance, so the block may look a few
    // pixels off centre.
    EXPECT_NEAR((minX + maxX) * 0.5f, r.center().x, 3);
}

}  // namespace
}  // namespace shoal
