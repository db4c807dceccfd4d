/*
 * Checks which button the bot presses in front of a given screen. Tests build panels with named
 * buttons, call Decide() once per frame and take the first press, written as "Panel/Button". The
 * presses are only read and not carried out, so a screen stays as it is until the test changes it.
 */
#include "autoplay/Bot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiFixture.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// One panel of a screen with the buttons it shows, and the bot in front of it.
class BotTest : public testing::UiFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        UiFixture::SetUp();
        PlayerPrefs::Install(&prefs);
        canvas = &UiBuilder::CreateCanvas("Canvas", nullptr, {1280, 720});
    }
    void TearDown() override {
        // The installed store is a member of this fixture, so it is withdrawn before the fixture
        // is destroyed.
        PlayerPrefs::Install(nullptr);
        UiFixture::TearDown();
    }
    Panel& Show(const std::string& panel, const std::vector<std::string>& buttons) {
        Panel& p = UiBuilder::CreatePanel(panel, canvas->gameObject(), UiAnchors::Stretch());
        float y = 0;
        for (const std::string& name : buttons) {
            // y grows before use, so buttons 80 high sit at 100, 200, 300 and do not overlap.
            UiBuilder::CreateButton(name, p.gameObject(), UiAnchors::Center({200, 80}, {0, y += 100}));
        }
        return p;
    }
    // The first button the bot presses within `frames` frames ("" for none).
    std::string FirstPress(Bot& bot, int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            const BotInput input = bot.Decide();
            if (!input.presses.empty()) return input.presses.front();
        }
        return "";
    }

    InMemoryPreferences prefs;
    Canvas* canvas = nullptr;
};

Bot MakeBot(AdsMode ads) {
    BotSettings settings;
    // Only the two ends are used here, 0 for Never and 1 otherwise, with no partial fill.
    settings.ads = {ads, ads == AdsMode::Never ? 0.0 : 1.0};
    return Bot(settings);
}

struct ScreenCase {
    const char* panel;
    std::vector<std::string> buttons;
    AdsMode ads;
    const char* pressed;
};

TEST_F(BotTest, EachScreenGetsItsAnswer) {
    // List order does not decide: Start wins over the ShopButton listed before it. The ads mode
    // can, as the same four End buttons give Revive with Always and Claim with Never.
    const ScreenCase cases[] = {
        {"Menu", {"ShopButton", "Start", "Options"}, AdsMode::Always, "Menu/Start"},
        {"Menu", {"BonusStart", "BonusSkip"}, AdsMode::Always, "Menu/BonusStart"},
        {"Menu", {"BonusStart", "BonusSkip"}, AdsMode::Never, "Menu/BonusSkip"},
        {"End", {"Skip", "Claim", "ClaimMore", "Revive"}, AdsMode::Always, "End/Revive"},
        {"End", {"Skip", "Claim", "ClaimMore", "Revive"}, AdsMode::Never, "End/Claim"},
        {"End", {"Skip", "Claim", "ClaimMore"}, AdsMode::Always, "End/ClaimMore"},
        {"Back", {"ClaimSimple", "Claim", "ClaimMore"}, AdsMode::Never, "Back/Claim"},
        {"NewSkinUnlock", {"Skip", "Claim"}, AdsMode::Always, "NewSkinUnlock/Claim"},
        {"QuitTips", {"Quit", "Menu", "Close", "Resume"}, AdsMode::Always, "QuitTips/Resume"},
        {"Options", {"LangEn", "Close"}, AdsMode::Always, "Options/Close"},
    };
    for (const ScreenCase& c : cases) {
        Panel& panel = Show(c.panel, c.buttons);
        // A new bot per case, so no revive or waiting carries over from the screen before.
        Bot bot = MakeBot(c.ads);
        EXPECT_EQ(FirstPress(bot), c.pressed) << c.panel << " with ads " << static_cast<int>(c.ads);
        // Hidden again, or it would still be showing beside the next case's panel.
        panel.gameObject().SetActive(false);
    }
}

TEST_F(BotTest, OnlyAPanelFullyShownIsAnsweredAndARevivesOncePerLevel) {
    Panel& end = Show("End", {"Revive", "Claim"});
    end.alpha = 0.5f;  // still fading in
    Bot bot = MakeBot(AdsMode::Always);
    EXPECT_EQ(FirstPress(bot, 60), "");
    end.alpha = 1;
    EXPECT_EQ(FirstPress(bot), "End/Revive");
    EXPECT_EQ(FirstPress(bot), "End/Claim");  // the same level: no second revive
}

TEST_F(BotTest, AnUnknownPanelButtonIsPressedAfterAWhileButNeverOneThatLeavesTheGame) {
    Show("Achievement", {"Quit", "Something"});
    Bot bot = MakeBot(AdsMode::Always);
    // Nothing for 420 calls, then a press within the next 180, so the wait ends between call 421
    // and call 600.
    EXPECT_EQ(FirstPress(bot, 7 * 60), "");
    EXPECT_EQ(FirstPress(bot, 3 * 60), "Achievement/Something");
    // An empty result passes too: the bot may press Something again or nothing, but not Quit.
    for (int i = 0; i < 10; ++i) EXPECT_NE(FirstPress(bot, 120), "Achievement/Quit");
}

}  // namespace
}  // namespace shoal
