/*
 * Checks how a finished level is judged and paid out: win or loss, the result texts, the revive
 * and claim buttons, and what is asked of the main screens. SetUp builds the end_game layout under
 * the game canvas, hands its parts to a UIEndGame and binds it. A test then puts the level's state
 * into GameOptions and GameMissions, calls Show, steps frames and may click buttons. Ads are
 * scripted, and the requests that matter here land in a recorded list.
 */
#include "screens/end/UIEndGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "missions/GameMissions.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "screens/CoinFlight.h"
#include "screens/IMainScreens.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

// The screen controller as the end screen sees it: what was asked of it, in order.
class RecordingMain final : public IMainScreens {
public:
    std::vector<std::string> calls;
    void OnEndRegenerateMap() override { calls.emplace_back("regenerate"); }
    // Folds both arguments into one string, so location post_level with skipInter true reads
    // "menu:post_level:skip" and one comparison checks both.
    void OnMenuOrNewSkin(std::string_view location, bool skipInter) override {
        calls.push_back(std::string("menu:") + std::string(location) + (skipInter ? ":skip" : ""));
    }
    // From here on the overrides only satisfy the interface: a call leaves no trace in calls,
    // apart from OnRevive.
    void OnMenuWithInter(std::string_view, bool) override {}
    void OnNewSkinClose() override {}
    void OnMenu() override {}
    void OnRevive() override { calls.emplace_back("revive"); }
    void OnStartGame() override {}
    void OnShowIceTip() override {}
    void OnCloseIceTip() override {}
    void OnCloseOfflineTip() override {}
    void OnCloseQuitTip() override {}
    void OnOptionsClose() override {}
    void OnShopClose() override {}
    void OnShop2Close() override {}
    void OnEnviromentClose() override {}
    void OnCloseAchievement() override {}
    void UpdatePostEffect() override {}
    void ShowGlodTips() override {}
    void UpDateAchUI() override {}
    void SetCameraBooster(bool) override {}
    IMissionWindow* MainMission() override { return nullptr; }
};

class UIEndGameTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        PrefsFixture::SetUp();
        harness.emplace();
        ads = &AdSlot::emplace<test::ScriptedAds>();
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameMissions::Init();
        IMainScreens::Install(&main);
        canvas = UiLayout::Build("game");
        layout = UiLayout::Build("end_game", canvas.FindObject("UI"));
        flight = &layout.root()->AddComponent<TimedCoinFlight>();
        end = &layout.root()->AddComponent<UIEndGame>();
        end->ScoreNormal = layout.Find<Text>("ScoreNormal");
        end->Score = layout.Find<Text>("Score");
        end->BestRecord = layout.Find<Text>("BestRecord");
        end->Reason = layout.FindObject("Reason");
        end->Coins = layout.FindObject("Coins");
        end->CoinsAmount = layout.Find<Text>("CoinsAmount");
        end->CoinCollection = flight;
        end->Revive = layout.Find<Button>("Revive");
        end->Skip = layout.Find<Button>("Skip");
        end->Claim = layout.Find<Button>("Claim");
        end->ClaimMore = layout.Find<Button>("ClaimMore");
        end->OpenContainer = layout.FindObject("OpenContainer");
        end->OpenName = layout.Find<Text>("OpenName");
        // Comes after the last assignment, so that the screen has its parts when it binds; a new
        // part belongs above this line.
        end->Bind();
    }
    void TearDown() override {
        // The installed pointer refers to a fixture member, so it is withdrawn before that member
        // goes.
        IMainScreens::Install(nullptr);
        World::Reset();
        harness.reset();
        PrefsFixture::TearDown();
    }
    // May be called repeatedly on the same screen object. The level state is not reset here, so a
    // test that shows it again first sets what it needs.
    void ShowAndWait(int frames = 5) {
        end->Show();
        harness->Step(frames);
    }
    std::string ScoreText() const { return end->Score->VisibleText(); }

    RecordingMain main;
    test::ScriptedAds* ads = nullptr;
    UiLayout canvas;
    UiLayout layout;
    TimedCoinFlight* flight = nullptr;
    UIEndGame* end = nullptr;
    // Made after the reset, which clears the frame steps it adds (tweens among them).
    std::optional<UiTestHarness> harness;
};

TEST_F(UIEndGameTest, AGoldLevelIsWonWhateverTheMissionSaysAndAdvances) {
    GameOptions::SetMission(3);
    GameOptions::LevelIsGold = true;
    // Guards the point of the test: with the mission unmet, the win must come from the gold flag.
    ASSERT_FALSE(GameMissions::Check());
    ShowAndWait();
    EXPECT_TRUE(end->levelSuccess());
    EXPECT_EQ(GameOptions::Mission(), 4);
    EXPECT_FALSE(GameOptions::LevelRetry());
    EXPECT_FALSE(GameOptions::LevelIsGold);
}

TEST_F(UIEndGameTest, ABossLevelWithTheConditionMetButNoBossEatenIsLost) {
    GameOptions::SetMission(9);
    ASSERT_TRUE(GameOptions::LevelIsBoss());
    GameMissions::SetValue(GameMissions::KeyFish, 30);
    GameOptions::LevelSharks = 1;
    // Shows that thirty fish and one shark do meet mission 9, so the loss below comes from the
    // missing boss.
    ASSERT_TRUE(GameMissions::Check());
    GameOptions::LevelFishes = 30;
    ShowAndWait();
    EXPECT_FALSE(end->levelSuccess());
    EXPECT_EQ(ScoreText(), "");
    EXPECT_EQ(end->BestRecord->text(), "");
    end->Skip->Click();
    EXPECT_EQ(GameOptions::Mission(), 9);
    EXPECT_TRUE(GameOptions::LevelRetry());
    EXPECT_EQ(GameOptions::Boss(), 0);
}

TEST_F(UIEndGameTest, TheDistanceLineNeedsMoreThanAHundredKilometres) {
    // The two distances lie one metre apart across the limit: 100'999 is still 100 whole
    // kilometres and gives no line, 101'000 is 101 and does.
    for (const auto& [metres, line] : {std::pair{100'999.0, false}, std::pair{101'000.0, true}}) {
        SCOPED_TRACE(metres);
        // Set again in each pass, because a win moves the mission on.
        GameOptions::SetMission(0);
        // The value is copied through an init capture, so the source keeps working after the loop
        // variable is gone.
        GameOptions::SetLevelDistanceSource([m = metres] { return m; });
        GameMissions::SetValue(GameMissions::KeyFish, 150);
        GameOptions::LevelScore = 160;
        GameOptions::LevelFishes = 160;
        ShowAndWait();
        ASSERT_TRUE(end->levelSuccess());
        EXPECT_EQ(ScoreText().find("距离") != std::string::npos, line) << ScoreText();
        EXPECT_NE(ScoreText().find("捕获鱼：160"), std::string::npos);
    }
}

TEST_F(UIEndGameTest, AbandonedLevelsSkipWithoutAFailureReportAndSettleOnce) {
    test::CapturedLog log;
    GameOptions::ResetStartGame = true;
    ShowAndWait();
    EXPECT_EQ(end->endStuffRuns(), 1);
    ASSERT_FALSE(main.calls.empty());
    // No button was clicked: the abandoned level leaves for the menu by itself.
    EXPECT_EQ(main.calls.back(), "menu:fail");
    EXPECT_TRUE(GameOptions::LevelRetry());
    EXPECT_EQ(ads->opened.size(), 0u);  // no "level_fail" interstitial
}

TEST_F(UIEndGameTest, ARevivedOrAdlessFailureOffersNoRevive) {
    ads->ready = false;
    ShowAndWait();
    EXPECT_FALSE(end->canRevive());
    EXPECT_FALSE(end->Revive->gameObject().activeSelf());
    EXPECT_TRUE(end->Skip->gameObject().activeSelf());
    ads->ready = true;
    // The ad is ready again, so the revive already used is the reason left for refusing.
    GameOptions::LevelRevived = true;
    ShowAndWait();
    EXPECT_FALSE(end->canRevive());
    GameOptions::LevelRevived = false;
    ShowAndWait();
    EXPECT_TRUE(end->canRevive());
    // A revive ad that brings nothing returns to the choice.
    ads->results = {AdResult::Failed};
    end->Revive->Click();
    harness->Step(2);
    EXPECT_TRUE(end->Skip->interactable());
    EXPECT_TRUE(main.calls.empty() || main.calls.back() != "revive");
    // The one scripted failure is spent, so this ad is watched and the revive goes through.
    end->Revive->Click();
    harness->Step(2);
    EXPECT_EQ(main.calls.back(), "revive");
}

TEST_F(UIEndGameTest, ASkippedTimesThreeAdPaysThePlainClaimWithoutAnInterstitial) {
    GameMissions::SetValue(GameMissions::KeyFish, 150);
    GameOptions::LevelCoins = 245.6f;
    ShowAndWait();
    ads->results = {AdResult::Failed};
    end->ClaimMore->Click();
    harness->Step(120);
    // The tripled 245.6 alone would be 736.8, so 346 shows that the multiplier was not applied.
    EXPECT_EQ(GameOptions::Coins(), 346);
    EXPECT_EQ(main.calls.back(), "menu:post_level:skip");
}

TEST_F(UIEndGameTest, TheRateUsPromptFollowsTheResultsOnItsLevelsOnly) {
    for (int level = 0; level <= 81; ++level) {
        // A new capture for each level, so a prompt from an earlier one cannot count for this one.
        test::CapturedLog log;
        GameOptions::SetMission(level);
        ShowAndWait(2);
        const bool asked = log.Logged("[sdk] rate-us prompt");
        EXPECT_EQ(asked, level == 3 || level == 15 || level == 40 || level == 80) << level;
    }
}

TEST_F(UIEndGameTest, ALevelEndingInFiveRevealsItsCreatureForTwoSeconds) {
    GameOptions::SetMission(15);
    GameMissions::SetValue(GameMissions::KeyFish, 100000);
    GameMissions::SetValue(GameMissions::KeyGold, 100000);
    GameOptions::LevelIsGold = true;
    end->Show();
    harness->Step(2);
    EXPECT_TRUE(end->OpenContainer->activeSelf());
    EXPECT_EQ(end->OpenName->text(), "海龟");
    // Both claim buttons have to be hidden; one showing is enough to fail.
    EXPECT_FALSE(end->Claim->gameObject().activeSelf() || end->ClaimMore->gameObject().activeSelf());
    // Together with the two frames above this makes 127, enough for the two seconds to run out.
    harness->Step(125);
    EXPECT_FALSE(end->OpenContainer->activeSelf());
    EXPECT_TRUE(end->ClaimMore->gameObject().activeSelf());
}

}  // namespace
}  // namespace shoal
