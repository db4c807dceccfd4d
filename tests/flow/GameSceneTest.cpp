#include "flow/GameScene.h"

#include <gtest/gtest.h>

#include "actors/PlayerTargetBehaviour.h"
#include "flow/GameFrame.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "render/Atlas.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"
#include "support/UiTestHarness.h"

namespace shoal {
namespace {

// The game scene driven as a player would: the menu's button starts a level, the stick steers.
class GameSceneTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        Tweens::Reset();
        UiSystem::Reset();
        Atlas::ResetInstance();
        PrefsFixture::SetUp();
        GameConfig::InitDefaults();  // the upgrades' values: health and the fish tank
        GameOptions::Init();
        // The first level's guides have been seen: they would pause play.
        PlayerPrefs::SetString("FishGuide1", "noFirst");
        PlayerPrefs::SetString("FishGuide2", "noFirst");
        // The second day: the map brings its school around the start (the first has none).
        GameOptions::SetMission(1);
        InstallGameFrame();
        BuildGameScene({600, 7});
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    UiTestHarness ui;
};

TEST_F(GameSceneTest, MenuUntilStartThenTheSteeredSharkEatsAndEscapeReturns) {
    ui.Step(2);
    EXPECT_EQ(GameBase::State(), DriverState::Menu);
    EXPECT_TRUE(ui.Visible("UI/Menu"));
    EXPECT_EQ(ui.Text("UI/Menu/Title"), "菜单");
    ui.Step(120);
    EXPECT_EQ(GameOptions::LevelFishes, 0);  // at the menu the shark only cruises

    ASSERT_TRUE(ui.Press("UI/Menu/Start"));
    ui.Step(30);  // the menu fades out
    EXPECT_EQ(GameBase::State(), DriverState::Playing);
    EXPECT_FALSE(GameBase::Pause);
    EXPECT_FALSE(ui.Visible("UI/Menu"));
    EXPECT_TRUE(Input::TouchControlsEnabled());

    // Circle through the school: the shark eats, and every fish reaches the driver.
    const bool ate = ui.StepUntil(
        [] {
            const float t = static_cast<float>(Time::TimeSinceStart());
            Input::SetStick(float2(std::sin(t * 0.8f), std::cos(t * 0.8f)));
            return GameOptions::LevelFishes >= 5;
        },
        1800);
    EXPECT_TRUE(ate);
    EXPECT_EQ(GameOptions::LevelScore, GameOptions::LevelFishes);
    EXPECT_GT(ui.renderer().InstancedDrawCount(), 0);

    ui.PressBack();
    ui.Step(30);  // the quit tip: leave the level for the menu
    ASSERT_TRUE(ui.Press("UI/QuitTips/Card/Menu"));
    ui.Step(90);
    EXPECT_EQ(GameBase::State(), DriverState::Menu);
    EXPECT_TRUE(ui.Visible("UI/Menu"));
    EXPECT_EQ(GameOptions::LevelFishes, 0);
}

// The menu's upgrade buttons buy with the player's coins before a level starts.
TEST_F(GameSceneTest, TheMenuSellsUpgradesBeforeALevel) {
    GameConfig::InitDefaults();
    GameOptions::SetCoins(10);
    ui.Step(2);
    ASSERT_TRUE(ui.Press("UI/Menu/Upgrades/UpgradeEnergy"));
    EXPECT_EQ(GameOptions::UPowerLevel(), 1);
    EXPECT_EQ(GameOptions::Coins(), 3);
    ui.StepUntilTweensDone();
    EXPECT_EQ(ui.Text("UI/Menu/Upgrades/UpgradeEnergy/Descr"), "等级 2");

    ASSERT_TRUE(ui.Press("UI/Menu/Start"));
    ui.Step(1);
    EXPECT_EQ(GameBase::State(), DriverState::Playing);
}

// The real shark in the real tank: it eats, grows towards its level, raises the camera and pays in
// health for swimming.
TEST_F(GameSceneTest, TheSharkSteeredThroughItsTankEatsGrowsAndLosesHealth) {
    ui.Step(2);
    ASSERT_TRUE(ui.Press("UI/Menu/Start"));
    ui.Step(1);
    PlayerTargetBehaviour* shark = PlayerTargetBehaviour::Instance();
    ASSERT_NE(shark, nullptr);
    const float fullHealth = shark->HealthMax;
    ui.StepUntil(
        [&] {
            const float t = static_cast<float>(Time::TimeSinceStart());
            Input::SetStick(float2(std::sin(t * 0.8f), std::cos(t * 0.8f)));
            return shark->FishEated >= 20;
        },
        3600);
    EXPECT_GE(shark->FishEated, 20);
    EXPECT_EQ(GameOptions::LevelFishes, shark->FishEated);
    EXPECT_GE(shark->Size, 1.4f);
    EXPECT_GT(shark->sizeCameraY(), 0.0f);  // the camera rose with the first fish
    EXPECT_GT(shark->Health, 0.0f);
    // A fish eaten in the last frame is only clamped by the next one (at most a power fish's 10.5).
    EXPECT_LE(shark->Health, shark->HealthMax + 10.5f);

    // Held still it only drains: no fish, less health every frame.
    Input::SetStick(float2(0));
    const float before = shark->Health;
    const int fish = shark->FishEated;
    ui.Step(30);
    if (shark->FishEated == fish) {
        EXPECT_LT(shark->Health, before);
    }
    EXPECT_GT(fullHealth, 0.0f);
}

}  // namespace
}  // namespace shoal
