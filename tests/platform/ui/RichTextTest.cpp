/*
 * Checks how tagged text is split into styled runs, how UTF-8 is decoded and encoded, and which
 * HTML colour forms are accepted. The run tests mostly go through a helper that parses with tags
 * switched on and returns the runs in text order. Malformed input is checked through the visible
 * text instead, since there the point is which characters remain.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include "platform/ui/HtmlColor.h"

namespace shoal {
namespace {

std::vector<TextRun> Parse(std::string_view text) {
    std::vector<TextRun> runs;
    RichText::Style base;
    // No tag in these tests uses size 30, so a run of that size shows that the base style is back.
    base.size = 30;
    RichText::Parse(text, base, true, runs);
    return runs;
}

std::string Utf8(const TextRun& run) {
    return RichText::EncodeUtf8(run.text);
}

TEST(RichTextTest, EachTagStylesItsStretch) {
    const auto runs = Parse("a<color=#F9D041>Score: 5</color><size=8>\nsmall</size><b>B</b><s>x</s>");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(Utf8(runs[0]), "a");
    EXPECT_FALSE(runs[0].colored);
    EXPECT_EQ(Utf8(runs[1]), "Score: 5");
    EXPECT_TRUE(runs[1].colored);
    EXPECT_NEAR(runs[1].color.r, 0xF9 / 255.0f, 1e-6);
    EXPECT_EQ(Utf8(runs[2]), "\nsmall");
    EXPECT_EQ(runs[2].size, 8);
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(runs[3].size, 30);
    EXPECT_TRUE(runs[4].strike);
    EXPECT_FALSE(runs[4].bold);
}

TEST(RichTextTest, TagsNestAndCloseTheLatestOfTheirKind) {
    // The first closer ends only the inner size 40, so " km" goes back to 25 and not to the base
    // size.
    const auto runs = Parse("<size=25>Best: <size=40>9</size> km</size>");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size, 25);
    EXPECT_EQ(runs[1].size, 40);
    EXPECT_EQ(runs[2].size, 25);
}

TEST(RichTextTest, SpriteTagIsAnInlineIconWithItsNameKept) {
    const auto runs = Parse("<s>吃掉100条鱼</s> <sprite name=emoji_check>");
    // The space is a run of its own because it is no longer struck through, and the sprite is a
    // third run without text.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(Utf8(runs[0]), "吃掉100条鱼");
    EXPECT_TRUE(runs[0].strike);
    EXPECT_EQ(Utf8(runs[1]), " ");
    EXPECT_FALSE(runs[1].strike);
    EXPECT_EQ(runs[2].sprite, "emoji_check");
    EXPECT_TRUE(runs[2].text.empty());
    // Quotes round the name are not part of it.
    EXPECT_EQ(Parse("<sprite name=\"Coin\">")[0].sprite, "Coin");
}

TEST(RichTextTest, MalformedTagsStayInTheTextAsWritten) {
    // A tag that cannot be read stays as text, and so does a closer with nothing to close. In
    // "<<b>x</b>" only the first bracket is literal, because a proper tag starts right behind it.
    // Tag names ignore case.
    const struct {
        const char* text;
        const char* visible;
    } cases[] = {
        {"<color=#GGG>x</color>", "<color=#GGG>x</color>"},  // bad colour; its closer then has no opener
        {"a <b unclosed", "a <b unclosed"},
        {"<size=>x", "<size=>x"},
        {"<size=-3>x", "<size=-3>x"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"x</b>", "x</b>"},
        {"<sprite name=>", "<sprite name=>"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<<b>x</b>", "<x"},
        {"<color=red>red</color>", "red"},
        {"<B>x</B>", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::Visible(c.text), c.visible) << c.text;
}

TEST(RichTextTest, PlainModeKeepsTagsAndBrokenUtf8BecomesReplacement) {
    std::vector<TextRun> runs;
    RichText::Parse("<b>x</b>", RichText::Style{}, false, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Utf8(runs[0]), "<b>x</b>");
    // 0xFF can never start a character, and E4 B8 is a three-byte character cut short. Each of
    // these bytes gives its own replacement.
    EXPECT_EQ(RichText::DecodeUtf8("a\xff\xe4\xb8"), std::u32string(U"a\uFFFD\uFFFD\uFFFD"));
    EXPECT_EQ(RichText::DecodeUtf8("\xc0\xaf"), std::u32string(U"\uFFFD\uFFFD"));  // overlong '/'
    EXPECT_EQ(RichText::EncodeUtf8(RichText::DecodeUtf8("天 🐟")), "天 🐟");
}

TEST(HtmlColorTest, EveryHtmlFormParsesAndTheRestDoesNot) {
    // Short forms double each digit: #F80 is FF 88 00, and 0x88 is 136. Four digits are RGBA, so
    // #FFA1 gives FF FF AA 11 with alpha 17/255, while five digits fit no form. Names ignore case,
    // and spaces around the text are skipped.
    const struct {
        const char* text;
        bool ok;
        Color color;
    } cases[] = {
        {"#FFA100", true, {1, 161 / 255.0f, 0, 1}},
        {"#ffa100", true, {1, 161 / 255.0f, 0, 1}},
        {"#F80", true, {1, 136 / 255.0f, 0, 1}},
        {"#F808", true, {1, 136 / 255.0f, 0, 136 / 255.0f}},
        {"#FFA10080", true, {1, 161 / 255.0f, 0, 128 / 255.0f}},
        {"  #000000 ", true, {0, 0, 0, 1}},
        {"red", true, {1, 0, 0, 1}},
        {"DarkSlateBlue", true, {72 / 255.0f, 61 / 255.0f, 139 / 255.0f, 1}},
        {"transparent", true, {0, 0, 0, 0}},
        {"#FFA1", true, {1, 1, 170 / 255.0f, 17 / 255.0f}},
        {"#FFA10", false, {}},
        {"FFA100", false, {}},
        {"#GG0000", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"notacolour", false, {}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseHtmlColor(c.text);
        // Has to be an ASSERT: the channel loop below dereferences the result, which must not
        // happen when it is empty.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR((*parsed)[i], c.color[i], 1e-6) << c.text << " channel " << i;
    }
}

}  // namespace
}  // namespace shoal
