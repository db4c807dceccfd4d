/*
 * Checks the parsing of colour strings, the colour table behind the themes, and what a theme
 * change sets off over time. Setting a theme changes the colours and the camera at once, while
 * recolouring fish and fading the background mask run as tweens that the tests advance frame by
 * frame. The scene is reached through hooks, which tests fill with lambdas on local variables.
 * Theme, tweens and options are shared state, so the fixture resets them on both sides of a test.
 */
#include "progression/GameColors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/tween/Tweens.h"
#include "progression/GameOptions.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// One frame at 60 a second, so 60 calls of Update make one second.
constexpr float kDt = 1.0f / 60.0f;

class GameColorsTest : public test::PrefsFixture, protected test::CapturedLog {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        GameOptions::ResetForTests();
        Tweens::Reset();
        GameColors::Reset();
        // The resets above may log, and tests count lines exactly.
        lines.clear();  // the test's own lines only
    }
    // Resets the theme and the pending tweens before the preferences are torn down, so no delayed
    // callback from this test runs in the next one.
    void TearDown() override {
        GameColors::Reset();
        Tweens::Reset();
        GameOptions::ResetForTests();
        PrefsFixture::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Tweens::Update(kDt, kDt);
    }
    // Compares channel by channel with a small tolerance, and names the channel that is off.
    static void ExpectColor(const Color& actual, const char* hex, float alpha = 1) {
        const Color expected = GameColors::HexToColor(hex, alpha);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << hex << " channel " << i;
    }
};

TEST_F(GameColorsTest, HexToColorReadsEveryFormAndGivesWhiteOtherwise) {
    ExpectColor(GameColors::HexToColor("#FFA100"), "#FFA100");
    // Checked against a number worked out by hand: 0xA1 is 10 * 16 + 1 = 161.
    EXPECT_NEAR(GameColors::HexToColor("#FFA100").g, 161 / 255.0f, 1e-6);
    EXPECT_EQ(GameColors::HexToColor("#F00"), Color(1, 0, 0, 1));
    // In the short forms a digit is doubled, so 8 becomes 0x88 = 136.
    EXPECT_EQ(GameColors::HexToColor("#0F08"), Color(0, 1, 0, 136 / 255.0f));
    EXPECT_EQ(GameColors::HexToColor("#0000FF80").a, 128 / 255.0f);
    EXPECT_EQ(GameColors::HexToColor("cyan"), Color(0, 1, 1, 1));
    // The hash sign is required for digits, and five digits fit none of the accepted lengths.
    for (const char* bad : {"", "#", "44AFF2", "#44AFF", "#XYZ", "blurple"}) {
        EXPECT_EQ(GameColors::HexToColor(bad), Color(1, 1, 1, 1)) << bad;
    }
    EXPECT_EQ(GameColors::HexToColor("#000000", 0.25f), Color(0, 0, 0, 0.25f));
    // The alpha argument is kept even when the text cannot be read and the colour falls back to
    // white.
    EXPECT_EQ(GameColors::HexToColor("nonsense", 0.5f), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(GameColors::HexToFloat4("#FF0000"), float4(1, 0, 0, 1));
}

TEST_F(GameColorsTest, SetThemeAppliesTheTableAndLogs) {
    // The numbers 7 and -1 lie outside the table and get the colours of theme 0, although Theme()
    // still reports the number asked for.
    const struct {
        int theme;
        const char* background;
        const char* normal;
        const char* power;
    } cases[] = {
        {0, "#44AFF2", "#002A46", "#CEEBFF"},  {1, "#44AFF2", "#002A46", "#CEEBFF"},
        {2, "#449ef3", "#002A46", "#CEEBFF"},  {3, "#79CCFF", "#06303A", "#CEEBFF"},
        {4, "#3d72ce", "#061B45", "#CEEBFF"},  {5, "#8A7EF2", "#0F094B", "#BDEAFF"},
        {6, "#2AA782", "#0C3026", "#CEEBFF"},  {7, "#44AFF2", "#002A46", "#CEEBFF"},
        {-1, "#44AFF2", "#002A46", "#CEEBFF"},
    };
    for (const auto& c : cases) {
        lines.clear();
        GameColors::SetTheme(c.theme);
        EXPECT_EQ(GameColors::Theme(), c.theme);
        EXPECT_FALSE(GameColors::Dark());
        ExpectColor(GameColors::Background(), c.background, GameColors::kBackgroundAlpha);
        ExpectColor(GameColors::Normal(), c.normal);
        ExpectColor(GameColors::Power(), c.power);
        ExpectColor(GameColors::Gold(), "#FFA100");
        ExpectColor(GameColors::Shark(), "#FFFFFF");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "[color] New Theme: " + std::to_string(c.theme) + " Dark:False");
    }
}

TEST_F(GameColorsTest, FishColourByType) {
    // Theme 5 has a power colour of its own, so the result for type 4 shows that the current theme
    // is used and not a fixed colour.
    GameColors::SetTheme(5);
    ExpectColor(GameColors::GetFishColor(3), "#FFA100");
    ExpectColor(GameColors::GetFishColor(4), "#BDEAFF");
    for (int type : {0, 1, 2, 5, 11, 99, -1}) ExpectColor(GameColors::GetFishColor(type), "#0F094B");
}

TEST_F(GameColorsTest, FishAreRecolouredOnceASecondAfterAThemeChange) {
    int recolours = 0;
    // Counts calls in a local by reference, so the hook may be called only while this test runs.
    GameColors::hooks().recolorFish = [&] { ++recolours; };
    GameColors::SetTheme(3);
    Frames(59);
    EXPECT_EQ(recolours, 0);  // not at once
    Frames(1);
    EXPECT_EQ(recolours, 1);
    // Two more seconds show that the recolouring does not repeat.
    Frames(120);
    EXPECT_EQ(recolours, 1);
}

TEST_F(GameColorsTest, ThemeTintsTheCameraAndTweensTheBackgroundMaskInTwoSeconds) {
    Color clear{0, 0, 0, 1};
    // An optional, because the mask may be absent; the getter then hands back an empty value.
    std::optional<Color> mask = Color(0, 0, 0, 1);
    GameColors::hooks().setCameraClear = [&](const Color& c) { clear = c; };
    GameColors::hooks().getBackgroundMask = [&] { return mask; };
    GameColors::hooks().setBackgroundMask = [&](const Color& c) { mask = c; };
    GameColors::SetTheme(6);
    // The camera changes before a single frame has run, unlike the mask.
    EXPECT_EQ(clear, Color(1, 1, 1, 1));
    Frames(60);
    // One second in, the green channel is on its way from 0 to the target, neither at the start
    // nor at the end.
    EXPECT_GT(mask->g, 0);
    EXPECT_LT(mask->g, GameColors::Background().g);
    Frames(60);
    ExpectColor(*mask, "#2AA782", GameColors::kBackgroundAlpha);

    GameColors::SetCameraBg();
    // No frame has run since the call, so SetCameraBg sets the mask directly. The colour is the
    // theme's, with a different alpha.
    ExpectColor(*mask, "#2AA782", GameColors::kCameraBgMaskAlpha);

    // Without a player shark the mask is left alone.
    mask.reset();
    GameColors::SetTheme(2);
    // Longer than the two-second fade, so a late write to the mask would show too.
    Frames(180);
    EXPECT_FALSE(mask.has_value());
}

TEST_F(GameColorsTest, NewKeepsThemeZeroForTheFirstTenMissionsThenDrawsAll) {
    // A fixed seed makes the draws the same on each run.
    Random::Seed(7);
    for (int mission : {0, 5, 9}) {
        GameOptions::SetMission(mission);
        // Repeated, because a single draw could give 0 by chance.
        for (int i = 0; i < 20; ++i) {
            GameColors::New();
            EXPECT_EQ(GameColors::Theme(), 0) << mission;
        }
    }
    // The first mission past the limit: 9 still keeps theme 0.
    GameOptions::SetMission(10);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        GameColors::New();
        seen.insert(GameColors::Theme());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // Drops the delayed work left by several hundred theme changes.
    Tweens::Reset();
}

TEST_F(GameColorsTest, RefreshReappliesTheCurrentTheme) {
    GameColors::SetTheme(4);
    lines.clear();
    GameColors::Refresh();
    EXPECT_EQ(GameColors::Theme(), 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[color] New Theme: 4 Dark:False");
}

}  // namespace
}  // namespace shoal
