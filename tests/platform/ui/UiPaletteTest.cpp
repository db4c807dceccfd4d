/*
 * Checks how colour names turn into colours, both from the game's palette file and from JSON given
 * in the test. Get answers white for an unknown name and logs it once, while Find answers an empty
 * optional without logging. A loaded text replaces the palette until the next reset, so the
 * fixture resets before and after a test.
 */
#include "platform/ui/UiPalette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Services.h"

namespace shoal {
namespace {

class UiPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetAll();
        // Installed after the reset, so lines holds the test's own messages. It captures this and
        // is therefore removed in TearDown.
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetCapture({});
        Services::ResetAll();
    }
    std::vector<std::string> lines;
};

TEST_F(UiPaletteTest, TheGamesColoursComeFromItsPaletteFile) {
    // The splash's sea and the menu's gold and navy, as they were drawn before they had names.
    EXPECT_EQ(UiPalette::Get("sea"), Color(0x44 / 255.0f, 0xAF / 255.0f, 0xF2 / 255.0f, 1));
    EXPECT_EQ(UiPalette::Get("deep_sea"), Color(0x00 / 255.0f, 0x2A / 255.0f, 0x46 / 255.0f, 1));
    EXPECT_EQ(UiPalette::Get("gold"), Color(1, 0xA1 / 255.0f, 0, 1));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(UiPaletteTest, AnUnknownNameIsWhiteAndReportedOncePerName) {
    EXPECT_EQ(UiPalette::Get("seaweed"), Color(1, 1, 1, 1));
    EXPECT_EQ(UiPalette::Get("seaweed"), Color(1, 1, 1, 1));
    EXPECT_EQ(UiPalette::Get("kelp"), Color(1, 1, 1, 1));
    EXPECT_FALSE(UiPalette::Find("kelp").has_value());
    EXPECT_EQ(lines, (std::vector<std::string>{"[ui] palette: no colour \"seaweed\"; using white",
                                               "[ui] palette: no colour \"kelp\"; using white"}));
}

TEST_F(UiPaletteTest, BadEntriesAreLeftOutAndAResetReadsTheFileAgain) {
    UiPalette::Load(R"({"shade": "#11223380", "short": "#12345", "number": 7})");
    // Eight digits carry alpha in the last pair: 0x80 is 128 of 255.
    EXPECT_EQ(UiPalette::Get("shade"), Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x80 / 255.0f));
    EXPECT_FALSE(UiPalette::Find("short").has_value());
    EXPECT_FALSE(UiPalette::Find("number").has_value());
    // Load replaces the palette as a whole: names from the file are gone, not merged.
    EXPECT_FALSE(UiPalette::Find("sea").has_value());
    // The messages come in name order, "number" before "short", not in the order of the text.
    EXPECT_EQ(lines, (std::vector<std::string>{"[ui] palette: \"number\" is not a colour like \"#RRGGBB\"; left out",
                                               "[ui] palette: \"short\" is not a colour like \"#RRGGBB\"; left out"}));

    UiPalette::Load("[\"sea\"]");
    EXPECT_EQ(lines.back(), "[ui] palette: not a JSON object; every colour is white");

    Services::ResetAll();
    EXPECT_TRUE(UiPalette::Find("sea").has_value());
    EXPECT_FALSE(UiPalette::Find("shade").has_value());
}

}  // namespace
}  // namespace shoal
