/*
 * Drives the game HUD through fish events, level starts and button clicks, and reads back its
 * texts, panels and the pause flag. Two groups need no scene and check the text builders alone.
 * The others build the HUD from its layouts and hand it its elements, then use two sources of
 * time: a manual clock for the gaps between fish, and harness frames, sixty to a second, for what
 * fades or runs out. Ads come from a scripted service, so failure and absence can be played at
 * will.
 */
#include "screens/hud/UIGame.h"

#include <gtest/gtest.h>

#include <optional>

#include "flock/UpdateBoidsColorSystem.h"
#include "game/GameCore.h"
#include "map/GameSea.h"
#include "missions/GameMissions.h"
#include "platform/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

// Seconds are split into days, hours, minutes and seconds, and zero parts are left out: 2 * 86400
// + 61 has no hours, so the minute follows the days directly. Zero seconds still gives a text, as
// otherwise nothing would be left.
TEST(UIGameTextTest, SwimTimeNamesTheNonZeroPartsAndOneWithoutPlural) {
    struct Case {
        long long seconds;
        const char* text;
    };
    for (const Case c : {Case{3725, "1 小时, 2 分钟, 5 秒"}, Case{60, "1 分钟"}, Case{0, "0 秒"},
                         Case{2 * 86400 + 61, "2 天, 1 分钟, 1 秒"}, Case{7200, "2 小时"}}) {
        EXPECT_EQ(UIGame::SwimTime(c.seconds), c.text) << c.seconds;
    }
    EXPECT_EQ(UIGame::AdventureText(1234567, 59), "捕获 1,234,567 条鱼\n总共游了 59 秒");
}

// The last argument changes just the size of the best score, 34 when true and 38 when false; the
// score below stays at 64.
TEST(UIGameTextTest, TheScoreLineShowsTheBestSmallAboveTheScore) {
    EXPECT_EQ(UIGame::ScoreLine(88, 12, true), "<size=34>最佳：88</size>\n<size=64>12</size>");
    EXPECT_EQ(UIGame::ScoreLine(88, 12, false), "<size=38>最佳：88</size>\n<size=64>12</size>");
}

// The HUD built from its layout without the rest of the scene (no shark: the parts that need one wait).
class UIGameTest : public test::PrefsFixture {
protected:
    // The scripted ads go into the service slot after the reset. The HUD's pointers are all filled
    // from the layout before Bind, and one frame runs before a test begins.
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        harness.emplace();
        ads = &AdSlot::emplace<test::ScriptedAds>();
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameMissions::Init();
        Time::SetClock(&clock);
        canvas = UiLayout::Build("game");
        layout = UiLayout::Build("hud_game", canvas.FindObject("UI"));
        game = &layout.root()->AddComponent<UIGame>();
        game->Combo = layout.FindObject("Combo");
        game->ComboText = layout.Find<Text>("ComboText");
        game->SignPanel = layout.FindObject("SignPanel");
        game->SignADIcon = layout.FindObject("SignADIcon");
        game->SignAccept = layout.Find<Button>("SignAccept");
        game->SignClose = layout.Find<Button>("SignClose");
        game->SignIcon = layout.Find<Image>("SignIcon");
        game->SignContent = layout.Find<Text>("SignContent");
        game->RewardPanel = layout.FindObject("RewardPanel");
        game->Score = layout.Find<Text>("Score");
        game->AreaName = layout.Find<Text>("AreaName");
        game->Bind();
        harness->Step(1);
    }
    // The world goes first, while the harness and clock its objects may use still exist. The clock
    // is a member of this fixture, so Time must let go of it before the fixture is destroyed.
    void TearDown() override {
        World::Reset();
        harness.reset();
        Time::SetClock(nullptr);
        PrefsFixture::TearDown();
    }
    // The clock moves before each event, so the first fish too comes a full gap after whatever
    // happened last. No frame runs in between.
    void Eat(int fish, double gap) {
        for (int i = 0; i < fish; ++i) {
            clock.Advance(gap);
            GameCore::OnFishEated.Raise();
        }
    }
    // Pause is cleared before Show, so a pause seen afterwards comes from the sign offer and not
    // from an earlier level.
    void StartLevel(int level) {
        GameOptions::SetMission(level);
        GameCore::Pause = false;
        game->Show();
    }
    bool SignShown() const { return game->SignPanel->activeSelf(); }

    ManualClock clock;
    test::ScriptedAds* ads = nullptr;
    UiLayout canvas;
    UiLayout layout;
    UIGame* game = nullptr;
    // Made after the reset, which clears the frame steps it adds (tweens among them).
    std::optional<UiTestHarness> harness;
};

TEST_F(UIGameTest, TwentyOneQuickFishStartACombpAndTwoQuietSecondsEndIt) {
    StartLevel(3);
    Eat(20, 0.1);
    EXPECT_FALSE(game->comboStarted());  // 20 is not yet more than 20
    Eat(1, 0.1);
    EXPECT_TRUE(game->comboStarted());
    // The count covers the whole chain, including the 20 fish eaten before the combo began.
    EXPECT_EQ(GameOptions::LevelComboFishes, 21);
    EXPECT_TRUE(game->Combo->activeSelf());
    // 125 frames are about 2.08 seconds, just past the two quiet seconds allowed.
    harness->Step(125);
    EXPECT_FALSE(game->comboStarted());
    EXPECT_FALSE(game->Combo->activeSelf());
    // A slow fish starts the chain again.
    Eat(5, 0.1);
    // A gap of 0.5 seconds breaks the chain where 0.1 did not, and the slow fish itself counts as
    // the first of the new one.
    Eat(1, 0.5);
    EXPECT_EQ(game->comboFishes(), 1);
}

TEST_F(UIGameTest, TheSignOfferFollowsTheLevelAndItsFish) {
    struct Case {
        int level;  // missions: 1 gold, 2 flounder, 4 puffer, 5 distance
        bool shown;
        bool badge;
    };
    for (const Case c : {Case{1, false, true}, Case{2, true, false}, Case{4, true, true}, Case{5, false, true}}) {
        SCOPED_TRACE(c.level);
        // Hidden before each case, so a panel left open by the previous level cannot pass for a
        // new offer.
        game->SignPanel->SetActive(false);
        StartLevel(c.level);
        EXPECT_EQ(SignShown(), c.shown);
        EXPECT_EQ(GameCore::Pause, c.shown);
        // This is the icon's own flag, which can be on while the panel around it is hidden, as for
        // levels 1 and 5.
        EXPECT_EQ(game->SignADIcon->activeSelf(), c.badge);
        if (c.shown) game->SignClose->Click();
        EXPECT_FALSE(GameCore::Pause);
    }
}

TEST_F(UIGameTest, AcceptingTheSignOfferMarksTheFishAndEveryWayOutLetsPlayGoOn) {
    // Level 2: free, marked at once.
    StartLevel(2);
    game->SignAccept->Click();
    EXPECT_TRUE(SignFish::IsSignFish());
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(GameCore::Pause);

    // Level 4: the ad first; without a reward the panel stays, then closes by its button.
    StartLevel(4);
    // Starting a level clears the mark that the level before it left.
    EXPECT_FALSE(SignFish::IsSignFish());
    // One failure is scripted; the second click finds the script used up and gets its reward. The
    // frames after each click let the ad's result arrive.
    ads->results = {AdResult::Failed};
    game->SignAccept->Click();
    harness->Step(2);
    EXPECT_TRUE(SignShown());
    EXPECT_FALSE(SignFish::IsSignFish());
    game->SignAccept->Click();
    harness->Step(2);
    EXPECT_TRUE(SignFish::IsSignFish());
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(GameCore::Pause);
    EXPECT_FALSE(GameOptions::ShowSignPanel);

    // The ad gone meanwhile: accepting just closes it, and play goes on.
    StartLevel(4);
    ASSERT_TRUE(SignShown());
    // The ad disappears after the offer has opened, so the click has to check again rather than
    // rely on what held when the panel was shown.
    ads->ready = false;
    game->SignAccept->Click();
    EXPECT_FALSE(SignShown());
    EXPECT_FALSE(GameCore::Pause);
}

TEST_F(UIGameTest, TheScoreLineIsEmptyOnTheFirstAndBossLevels) {
    for (const auto& [level, empty] : {std::pair{0, true}, std::pair{9, true}, std::pair{3, false}}) {
        StartLevel(level);
        // Set after the start and above zero, so an empty line is due to the level and not to a
        // missing score.
        GameOptions::LevelScore = 50;
        harness->Step(2);
        EXPECT_EQ(game->Score->text().empty(), empty) << level;
    }
}

// Frames add up from the event: 30 make 0.5 seconds, by which the name has faded in past 0.3, 270
// make 4.5 seconds, and 390 make 6.5, when it must be gone.
TEST_F(UIGameTest, ANewSeaAreaShowsItsNameForFiveSeconds) {
    StartLevel(3);
    GameSea::OnNewArea.Raise();
    harness->Step(30);
    EXPECT_TRUE(game->AreaName->gameObject().activeSelf());
    EXPECT_GT(game->AreaName->color.a, 0.3f);
    harness->Step(4 * 60);
    EXPECT_TRUE(game->AreaName->gameObject().activeSelf());  // still read after 4.5 s
    harness->Step(2 * 60);
    EXPECT_FALSE(game->AreaName->gameObject().activeSelf());
}

}  // namespace
}  // namespace shoal
