/*
 * Builds the game scene and plays it by pressing buttons by path, stepping frames and reading the
 * active panel, coins, mission and pause state. The fixture clears the shared static state and
 * installs scripted ads and remote values; a test then stores what it needs and calls Start, which
 * loads the settings and builds the scene. Panel changes and payouts take many frames, so a
 * settling call stands between most presses and their checks. An ordinary level runs from Menu
 * through Play to InGame, ends with SharkEnds and comes back from End to Menu.
 */
#include "flow/Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameFrame.h"
#include "flow/GameScene.h"
#include "platform/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "progression/PrefKeys.h"
#include "render/Atlas.h"
#include "screens/Vignette.h"
#include "screens/end/UIEndGame.h"
#include "support/FakeRemoteValues.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/ScriptedAds.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

// The game scene played through its screens: every row of the screen controller's table, by
// pressing the buttons a player sees. Rewarded ads come from a script.
class MainTest : public test::PrefsFixture {
protected:
    // Game state is static, so what an earlier test left is cleared before anything new is
    // installed. The guide keys are written because an unseen guide pauses play in the middle of a
    // level.
    void SetUp() override {
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        Atlas::ResetInstance();
        PrefsFixture::SetUp();
        // The first level's guides have been seen.
        PlayerPrefs::SetString("FishGuide1", "noFirst");
        PlayerPrefs::SetString("FishGuide2", "noFirst");
        // The service lives in the slot; ads is a plain pointer for changing the script and
        // reading its log, and the fixture doesn't delete it.
        ads = &AdSlot::emplace<test::ScriptedAds>();
        // This hands out the address of a fixture member, so TearDown has to replace it with
        // nullptr before the fixture is destroyed.
        GameConfig::InstallRemote(&remote);
    }
    // The world goes first, so its objects are destroyed while the remote values and preferences
    // are still in place.
    void TearDown() override {
        World::Reset();
        GameConfig::InstallRemote(nullptr);
        PrefsFixture::TearDown();
    }
    // The scene as the game loads it, `away` after the previous start.
    void Start(std::chrono::minutes away = std::chrono::minutes(0)) {
        // Zero writes no stamp at all. Otherwise the stored time is now minus `away`, so 220
        // minutes puts the previous start 3 h 40 min back. The cast brings the clock's time to the
        // tick type that Format works with.
        if (away.count() != 0) {
            const auto then = std::chrono::time_point_cast<OpenSysTime::Ticks>(Time::UtcNow()) - away;
            PlayerPrefs::SetString(PrefKeys::OpenSysTime, *OpenSysTime::Format(then));
        }
        // Settings are loaded before the scene is built from them. Coins, a mission or remote
        // values that the first menu should see must therefore be set before Start.
        GameConfig::InitDefaults();
        GameOptions::Init();
        GameMissions::Init();
        InstallGameFrame();
        BuildGameScene({600, 7});
        ui.Step(2);
    }
    // Dereferences without a check, so it may be used only after Start has built the scene.
    Main& main() { return *Main::Instance(); }
    // Cross-fades and delayed results done.
    void Settle(int frames = 150) { ui.Step(frames); }
    // A coin flight (burst, flight, count-up) and the fades after it.
    void SettleFlight() { ui.Step(260); }
    // Being the active panel isn't enough: its object must be active in the hierarchy and its fade
    // practically done. A panel halfway through, at alpha 0.5, doesn't count, and 0.99 leaves room
    // for rounding at the end. The null test comes before the pointer is used, so a panel that
    // doesn't exist gives false.
    bool Shown(MainPanel panel) {
        Panel* p = main().PanelOf(panel);
        return main().Active() == panel && p != nullptr && p->gameObject().activeInHierarchy() && p->alpha > 0.99f;
    }
    // Works for ordinary levels only, as a gold level hides the Start button. A failed ASSERT
    // leaves this helper but not the calling test, which carries on with its own checks.
    void Play() {
        ASSERT_TRUE(ui.Press("UI/Menu/Start"));
        Settle();
        ASSERT_TRUE(Shown(MainPanel::InGame));
    }
    void WinAndClaim(const char* button, int paid);
    // Ends the level through the shark. Whether an ordinary level is won depends on the mission
    // values set before this call.
    static void SharkEnds() { PlayerTargetBehaviour::Instance()->EndGame(); }
    UIEndGame& end() { return *main().PanelOf(MainPanel::End)->gameObject().GetComponent<UIEndGame>(); }

    test::ScriptedAds* ads = nullptr;
    test::FakeRemoteValues remote;
    UiTestHarness ui;
};

TEST_F(MainTest, FirstActivationShowsTheMenuOrTheWelcomeBack) {
    Start();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::Menu));
    EXPECT_EQ(GameBase::State(), DriverState::Menu);
    // Walks the whole enum, so a panel value with no panel behind it fails here under its own
    // name.
    for (size_t i = 0; i < kMainPanelCount; ++i) {
        EXPECT_NE(main().PanelOf(static_cast<MainPanel>(i)), nullptr) << MainPanelName(static_cast<MainPanel>(i));
    }
}

TEST_F(MainTest, WelcomeBackAfterThreeHoursFortyPaysThreeHundredThenTheMenu) {
    // With no ad ready the card offers the plain claim alone, which is why ClaimMore is expected
    // to be hidden.
    ads->ready = false;
    GameOptions::SetCoins(5);
    Start(std::chrono::minutes(220));
    Settle();
    ASSERT_TRUE(Shown(MainPanel::Back));
    EXPECT_EQ(ui.Text("UI/Back/Card/Amount"), "300");
    EXPECT_FALSE(ui.Visible("UI/Back/Card/ClaimMore"));
    ASSERT_TRUE(ui.Press("UI/Back/Card/Claim"));
    EXPECT_EQ(GameOptions::Coins(), 5);  // paid when the coins arrive
    SettleFlight();
    // The 5 coins held before plus the 300 on the card.
    EXPECT_EQ(GameOptions::Coins(), 305);
    EXPECT_TRUE(Shown(MainPanel::Menu));
}

TEST_F(MainTest, WelcomeBackTimesThreeAfterTheAd) {
    // 21 hours is long enough to reach the cap. No coins are set beforehand, so the total below is
    // the reward alone.
    Start(std::chrono::minutes(21 * 60));
    Settle();
    ASSERT_TRUE(Shown(MainPanel::Back));
    ASSERT_TRUE(ui.Press("UI/Back/Card/ClaimMore"));
    SettleFlight();
    EXPECT_EQ(GameOptions::Coins(), 6000);  // three times the capped 2000
    EXPECT_TRUE(Shown(MainPanel::Menu));
}

TEST_F(MainTest, AFailedLevelEndsOnTheEndScreenAndSkipRetriesItFromTheMenu) {
    ads->ready = false;
    Start();
    Settle();
    Play();
    EXPECT_EQ(GameBase::State(), DriverState::Playing);
    // No fish have been counted, so the level is lost; the winning tests set KeyFish to 150 before
    // this call.
    SharkEnds();
    Settle();
    ASSERT_TRUE(Shown(MainPanel::End));
    EXPECT_FALSE(end().levelSuccess());
    EXPECT_EQ(ui.Text("UI/End/Card/ScoreNormal"), "\n失败!");
    EXPECT_FALSE(ui.Visible("UI/End/Card/Revive"));
    ASSERT_TRUE(ui.Press("UI/End/Card/Skip"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::Menu));
    // A lost level leaves the mission where it was and marks it as a retry.
    EXPECT_EQ(GameOptions::Mission(), 0);
    EXPECT_TRUE(GameOptions::LevelRetry());
    EXPECT_EQ(end().endStuffRuns(), 1);
}

// 245.6 coins and the level's 100: the claim pays the rounded 346, the ad's claim three times it.
void MainTest::WinAndClaim(const char* button, int paid) {
    // Relies on starting with no coins and at mission 0, since `paid` is compared with the total
    // and not with a difference.
    Start();
    Settle();
    Play();
    GameMissions::SetValue(GameMissions::KeyFish, 150);
    GameOptions::LevelCoins = 245.6f;
    SharkEnds();
    Settle(200);  // the plain claim comes 1.5 s after the one with the ad
    ASSERT_TRUE(Shown(MainPanel::End));
    EXPECT_TRUE(end().levelSuccess());
    EXPECT_EQ(GameOptions::Mission(), 1);  // settled with the results
    EXPECT_EQ(ui.Text("UI/End/Card/Coins/CoinsAmount"), "346");
    EXPECT_TRUE(ui.Visible("UI/End/Card/ClaimMore"));
    ASSERT_TRUE(ui.Press(button));
    SettleFlight();
    EXPECT_EQ(GameOptions::Coins(), paid);
    // Still 1: the results already moved the mission on, and the claim must not do it again.
    EXPECT_EQ(GameOptions::Mission(), 1);
    EXPECT_EQ(end().endStuffRuns(), 1);
    EXPECT_TRUE(Shown(MainPanel::Menu));
}

TEST_F(MainTest, AWonLevelPaysItsRoundedCoins) {
    WinAndClaim("UI/End/Card/Claim", 346);
}

TEST_F(MainTest, AWonLevelPaysThreeTimesTheRoundedCoinsAfterTheAd) {
    // The rounding comes before the tripling: 345.6 becomes 346, and 3 x 346 is 1038. Tripling
    // first would give 1036.8, which rounds to 1037.
    WinAndClaim("UI/End/Card/ClaimMore", 1038);
}

TEST_F(MainTest, AGoldLevelPlaysAfterItsAdAndIsPassedWhenSkipped) {
    // With the value 3, missions 3, 13 and 23 are gold in this test, while 4 and 14 are not.
    remote.values["gold_level"] = "3";
    GameOptions::SetMission(3);
    Start();
    Settle();
    EXPECT_TRUE(GameOptions::LevelIsGold);
    EXPECT_TRUE(ui.Visible("UI/Menu/BonusStart"));
    EXPECT_FALSE(ui.Visible("UI/Menu/Start"));
    EXPECT_FALSE(ui.Visible("UI/Menu/Buttons"));
    // Not rewarded: passed without playing.
    ads->results = {AdResult::Failed};
    // This press uses up the one scripted failure, so the ad for mission 13 further down is
    // rewarded.
    ASSERT_TRUE(ui.Press("UI/Menu/BonusStart"));
    Settle();
    EXPECT_EQ(GameOptions::Mission(), 4);
    EXPECT_FALSE(GameOptions::LevelIsGold);
    EXPECT_TRUE(Shown(MainPanel::Menu));
    EXPECT_TRUE(ui.Visible("UI/Menu/Start"));

    // Mission 13 is gold again; the ad rewarded, it is played, and won whatever the mission says.
    GameOptions::SetMission(13);
    // The menu is already open, so it is entered again after SetMission to take up the new
    // mission's gold state.
    main().OnMenu();
    Settle();
    ASSERT_TRUE(ui.Press("UI/Menu/BonusStart"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::InGame));
    EXPECT_TRUE(GameOptions::LevelIsGold);
    // No fish count is set, which would lose an ordinary level. The gold level is won all the same
    // and moves the mission from 13 to 14.
    SharkEnds();
    Settle();
    EXPECT_TRUE(end().levelSuccess());
    EXPECT_EQ(GameOptions::Mission(), 14);
    EXPECT_FALSE(GameOptions::LevelIsGold);

    // Skip passes a gold level without its ad.
    GameOptions::SetMission(23);
    main().OnMenu();
    Settle();
    ASSERT_TRUE(ui.Press("UI/Menu/BonusSkip"));
    Settle();
    EXPECT_EQ(GameOptions::Mission(), 24);
}

TEST_F(MainTest, AnAdventureEndsStraightBackAtTheMenu) {
    Start();
    Settle();
    ASSERT_TRUE(ui.Press("UI/Menu/Buttons/Adventure"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::InGame));
    EXPECT_TRUE(GameOptions::Adventure);
    EXPECT_TRUE(ui.Visible("UI/InGame/Info"));
    EXPECT_FALSE(ui.Visible("UI/InGame/Top/Score"));
    // Any recognisable number will do: it has to turn up as the adventure score once the level has
    // ended.
    GameOptions::LevelScore = 42;
    SharkEnds();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::Menu));
    EXPECT_EQ(GameOptions::AdventureScore(), 42);
    // back() is the latest ad opened, so nothing else may open one between the end of the
    // adventure and this check.
    EXPECT_EQ(ads->opened.back(), "post_adventure");
}

TEST_F(MainTest, ARevivePlaysOnOncePerLevel) {
    Start();
    Settle();
    Play();
    SharkEnds();
    Settle();
    // The revive is offered because the ads are left ready; the failed-level test turns them off
    // and finds the button hidden.
    ASSERT_TRUE(ui.Visible("UI/End/Card/Revive"));
    ASSERT_TRUE(ui.Press("UI/End/Card/Revive"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::InGame));
    EXPECT_EQ(GameBase::State(), DriverState::Playing);
    EXPECT_FALSE(GameBase::Pause);
    EXPECT_TRUE(GameOptions::LevelRevived);
    // The safe time must outlast the frames spent settling, or the shark would come back into play
    // without it.
    EXPECT_GT(PlayerTargetBehaviour::Instance()->reviveSafeTime(), 0.0f);

    // A revived level pauses on the back key and returns to play.
    ui.PressBack();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::QuitTips));
    EXPECT_TRUE(GameBase::Pause);
    ASSERT_TRUE(ui.Press("UI/QuitTips/Card/Resume"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::InGame));
    EXPECT_FALSE(GameBase::Pause);

    SharkEnds();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::End));
    EXPECT_FALSE(ui.Visible("UI/End/Card/Revive"));
    // Called directly, since the hidden button can't be pressed.
    main().OnRevive();  // a second revive does nothing
    Settle();
    EXPECT_TRUE(Shown(MainPanel::End));
}

TEST_F(MainTest, TheQuitTipPausesPlayAndResumesIt) {
    Start();
    Settle();
    ui.PressBack();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::QuitTips));
    EXPECT_FALSE(ui.Visible("UI/QuitTips/Card/Menu"));  // no level to leave
    ASSERT_TRUE(ui.Press("UI/QuitTips/Card/Resume"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::Menu));

    // The same tip once more, now over a running level, where it also has to pause play, take the
    // touch controls away and give both back.
    Play();
    ui.PressBack();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::QuitTips));
    EXPECT_TRUE(GameBase::Pause);
    EXPECT_EQ(ads->opened.back(), "exit_game");
    EXPECT_FALSE(Input::TouchControlsEnabled());  // no stick under the tip
    ui.PressBack();                               // Escape again closes it
    Settle();
    EXPECT_TRUE(Shown(MainPanel::InGame));
    EXPECT_FALSE(GameBase::Pause);
    EXPECT_TRUE(Input::TouchControlsEnabled());
}

// The quit tip over the end screen goes back to it, and the level is settled once.
TEST_F(MainTest, TheQuitTipOverTheEndScreenReturnsToIt) {
    Start();
    Settle();
    Play();
    GameMissions::SetValue(GameMissions::KeyFish, 150);
    SharkEnds();
    Settle(200);
    ASSERT_TRUE(Shown(MainPanel::End));
    EXPECT_EQ(GameOptions::Mission(), 1);
    ui.PressBack();
    Settle();
    ASSERT_TRUE(Shown(MainPanel::QuitTips));
    ASSERT_TRUE(ui.Press("UI/QuitTips/Card/Resume"));
    Settle();
    // Returning shows the end screen a second time. If that settled the level again, the mission
    // would be 2 and endStuffRuns would be 2.
    EXPECT_TRUE(Shown(MainPanel::End));
    EXPECT_TRUE(ui.Visible("UI/End/Card/Claim"));
    ASSERT_TRUE(ui.Press("UI/End/Card/Claim"));
    SettleFlight();
    // Just the level's own 100, as this test sets no LevelCoins.
    EXPECT_EQ(GameOptions::Coins(), 100);
    EXPECT_EQ(GameOptions::Mission(), 1);
    EXPECT_EQ(end().endStuffRuns(), 1);
    EXPECT_TRUE(Shown(MainPanel::Menu));
}

TEST_F(MainTest, TheIceTipPausesPlayUntilClosed) {
    Start();
    Settle();
    Play();
    // Raised directly, so the test doesn't depend on anything happening in the level.
    main().OnShowIceTip();
    Settle();
    EXPECT_TRUE(Shown(MainPanel::IceTips));
    EXPECT_TRUE(GameBase::Pause);
    ASSERT_TRUE(ui.Press("UI/IceTips/Card/Close"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::InGame));
    EXPECT_FALSE(GameBase::Pause);
}

TEST_F(MainTest, TheMenuOpensItsPanelsAndTheyCloseToIt) {
    Start();
    Settle();
    // Pairs the button that opens a panel with the Main method that closes it, called through a
    // member pointer so that one loop serves all the rows.
    struct Case {
        const char* button;
        MainPanel panel;
        void (Main::*close)();
    };
    for (const Case c : {Case{"UI/Menu/ShopButton", MainPanel::Shop, &Main::OnShopClose},
                         Case{"UI/Menu/Buttons/Shop2", MainPanel::Shop2, &Main::OnShop2Close},
                         Case{"UI/Menu/Buttons/Options", MainPanel::Options, &Main::OnOptionsClose},
                         Case{"UI/Menu/Buttons/Enviroment", MainPanel::Enviroment, &Main::OnEnviromentClose},
                         Case{"UI/Menu/Buttons/OfflineTip", MainPanel::OfflineTips, &Main::OnCloseOfflineTip},
                         Case{"UI/Menu/Buttons/Achievement", MainPanel::Achievement, &Main::OnCloseAchievement}}) {
        // Adds the button's path to failures inside the loop, which would otherwise look alike for
        // each row.
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ui.Press(c.button));
        Settle();
        EXPECT_TRUE(Shown(c.panel));
        (main().*c.close)();
        Settle();
        // Each round has to end at the menu, because the next row's button is pressed there.
        EXPECT_TRUE(Shown(MainPanel::Menu));
    }
}

TEST_F(MainTest, TheVignetteFollowsQualityAndTurnsCyanWithABooster) {
    GameOptions::SetQualityHi(true);
    Start();
    GameObject* vignette = ui.Find("GameCanvas/Vignette");
    ASSERT_NE(vignette, nullptr);
    EXPECT_TRUE(vignette->activeSelf());
    main().SetCameraBooster(true);
    EXPECT_EQ(vignette->GetComponent<Vignette>()->color(), Color(0, 1, 1, 0.7f));
    main().SetCameraBooster(false);
    GameOptions::SetQualityHi(false);
    // UpdatePostEffect applies the quality option to the vignette, so it comes between the setter
    // and the check.
    main().UpdatePostEffect();
    EXPECT_FALSE(vignette->activeSelf());
}

TEST_F(MainTest, TheBottomInsetRaisesThePanelsAfterTheFrame) {
    Start();
    Settle();
    GameAds::OnBannerHeight(60);
    ui.Step(1);
    // The inset is the banner's 60 plus a margin of 5. Without a banner the margin goes too, so
    // the panels return to 0 and not to 5.
    EXPECT_EQ(Main::BottomHeight(), 65.0f);
    EXPECT_EQ(main().MainContainer->offsetMin(), float2(0, 65));
    GameAds::OnBannerHeight(0);
    ui.Step(1);
    EXPECT_EQ(main().MainContainer->offsetMin(), float2(0, 0));
}

TEST_F(MainTest, AFullNewSkinBarOpensTheNewSkinScreenOnTheWayBack) {
    // The remote switch and a full bar of 100 are both set before Start, so the screen is due
    // after the first win.
    remote.values["new_unlock"] = "1";
    GameOptions::SetNewUnlock(100);
    Start();
    Settle();
    Play();
    GameMissions::SetValue(GameMissions::KeyFish, 150);
    SharkEnds();
    Settle(200);
    ASSERT_TRUE(ui.Press("UI/End/Card/Claim"));
    SettleFlight();
    EXPECT_TRUE(Shown(MainPanel::NewSkinUnlock));
    ASSERT_TRUE(ui.Press("UI/NewSkinUnlock/Skip"));
    Settle();
    EXPECT_TRUE(Shown(MainPanel::Menu));
}

TEST_F(MainTest, ThePlainClaimTakesAnInterstitialOnTheWayToTheMenu) {
    Start();
    Settle();
    Play();
    GameMissions::SetValue(GameMissions::KeyFish, 150);
    SharkEnds();
    Settle(200);
    ASSERT_TRUE(ui.Press("UI/End/Card/Claim"));
    SettleFlight();
    // Searches the whole log, because it doesn't matter which other ads were opened before or
    // after this one.
    EXPECT_NE(std::find(ads->opened.begin(), ads->opened.end(), "post_level"), ads->opened.end());
    EXPECT_TRUE(Shown(MainPanel::Menu));
}

// The health offer comes once per level, the first time health drops below 30 %.
TEST_F(MainTest, TheHealthOfferComesOncePerLevel) {
    Start();
    // Set after Start, so that its InitDefaults call can't overwrite the value.
    GameConfig::SetAddIntValue(GameConfig::c_ads_for_life, 1);
    GameOptions::SetMission(3);
    main().OnMenu();
    Settle();
    Play();
    PlayerTargetBehaviour& shark = *PlayerTargetBehaviour::Instance();
    // Holds health at 20 %, under the 30 % limit. It is called on every poll, so whatever play
    // does to the health can't end the wait early.
    const auto low = [&] { shark.Health = shark.HealthMax * 0.2f; };
    EXPECT_TRUE(ui.StepUntil(
        [&] {
            low();
            return ui.Visible("UI/InGame/AdsForLife");
        },
        10));
    // Unused, it pulses for six seconds and goes.
    EXPECT_TRUE(ui.StepUntil(
        [&] {
            low();
            return !ui.Visible("UI/InGame/AdsForLife");
        },
        400));
    // Full health followed by a new drop is a fresh crossing of the limit. It would bring the
    // offer back if the level allowed a second one, and 30 frames is three times the wait allowed
    // for the first.
    shark.Health = shark.HealthMax;
    ui.Step(5);
    EXPECT_FALSE(ui.StepUntil(
        [&] {
            low();
            return ui.Visible("UI/InGame/AdsForLife");
        },
        30));
}

TEST_F(MainTest, TheHealthOfferRefillsTheSharkAfterItsAd) {
    Start();
    GameConfig::SetAddIntValue(GameConfig::c_ads_for_life, 1);
    GameOptions::SetMission(3);
    main().OnMenu();
    Settle();
    Play();
    PlayerTargetBehaviour& shark = *PlayerTargetBehaviour::Instance();
    shark.Health = shark.HealthMax * 0.2f;
    ASSERT_TRUE(ui.StepUntil([&] { return ui.Visible("UI/InGame/AdsForLife"); }, 10));
    ASSERT_TRUE(ui.Press("UI/InGame/AdsForLife"));
    ui.Step(3);
    // Not compared with full health, which leaves room for what the frames after the refill may
    // take.
    EXPECT_GT(shark.Health, shark.HealthMax * 0.9f);
    EXPECT_FALSE(GameBase::Pause);
    EXPECT_FALSE(ui.Visible("UI/InGame/AdsForLife"));
}

// The first level's two guides, each once: the first pauses play until closed, the second follows.
TEST_F(MainTest, TheFirstLevelGuidesOnce) {
    // Undoes what SetUp wrote, so both guides count as unseen when the scene is built.
    PlayerPrefs::DeleteKey("FishGuide1");
    PlayerPrefs::DeleteKey("FishGuide2");
    Start();
    Settle();
    Play();
    ASSERT_TRUE(ui.StepUntil([&] { return ui.Visible("UI/InGame/Guide1"); }, 120));
    EXPECT_TRUE(GameBase::Pause);
    ASSERT_TRUE(ui.Press("UI/InGame/Guide1/Guide1Card/Guide1Close"));
    // No frame is stepped after the press: closing the guide must lift the pause at once.
    EXPECT_FALSE(GameBase::Pause);
    ASSERT_TRUE(ui.StepUntil([&] { return ui.Visible("UI/InGame/Guide2"); }, 600));
    EXPECT_TRUE(GameBase::Pause);
    ASSERT_TRUE(ui.Press("UI/InGame/Guide2/Guide2Card/Guide2Close"));
    EXPECT_FALSE(GameBase::Pause);
    // Closing the guides leaves the same value that SetUp writes to keep them away, so they won't
    // come again.
    EXPECT_EQ(PlayerPrefs::GetString("FishGuide1"), "noFirst");
    EXPECT_EQ(PlayerPrefs::GetString("FishGuide2"), "noFirst");
}

}  // namespace
}  // namespace shoal
