/*
 * Runs the start scene on a headless backend and checks when the splash initialises the game,
 * loads the next scene and disappears. The fixture registers a callback that counts loads under
 * the name "game", so no real scene is built. A test sets the fake remote values, calls Build with
 * a duration and then moves time on by stepping frames, sixty to the second.
 */
#include "flow/SplashUI.h"

#include <gtest/gtest.h>

#include "flow/GameBase.h"
#include "flow/StartScene.h"
#include "missions/GameMissions.h"
#include "platform/Device.h"
#include "platform/remote/RemoteConfig.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "support/FakeRemoteValues.h"
#include "support/GameTestSupport.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

class SplashUITest : public test::PrefsFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        // Clears any forced answer. The override is static, so this happens before and after each
        // test.
        Device::OverrideSupportsInstancing(std::nullopt);
        PrefsFixture::SetUp();
        remote = std::make_unique<RemoteConfig>(values);
        SceneManager::Register("game", [this] { ++gameLoads; });
    }
    void TearDown() override {
        PrefsFixture::TearDown();
        Device::OverrideSupportsInstancing(std::nullopt);
    }

    SplashUI& Build(float duration) {
        // Updates are started before the scene is built, so `values` has to be filled in before
        // Build is called.
        StartRemoteConfigUpdates(*remote);
        BuildStartScene({remote.get(), duration});
        auto* splash = World::FindObjectOfType<SplashUI>();
        EXPECT_NE(splash, nullptr);
        return *splash;
    }

    test::FakeRemoteValues values;
    std::unique_ptr<RemoteConfig> remote;
    HeadlessBackend backend;
    int gameLoads = 0;
};

TEST_F(SplashUITest, ProgressBarFillsInAHundredFrames) {
    SplashUI& splash = Build(10.0f);
    // The bar gains 1 % a frame whatever the duration: 50 frames give 0.5, and 110 in all show
    // that it stops at 1.
    test::StepFrames(backend, 50);
    EXPECT_FLOAT_EQ(splash.ProgressBar->fillAmount(), 0.5f);
    EXPECT_EQ(splash.ProgressTxet->text(), "50%");
    test::StepFrames(backend, 60);
    EXPECT_FLOAT_EQ(splash.ProgressBar->fillAmount(), 1.0f);
    EXPECT_EQ(splash.ProgressTxet->text(), "100%");
}

TEST_F(SplashUITest, EarlyConfigurationInitialisesOnceAndLoadsWhenTheDurationHasPassed) {
    values.fetched = true;
    Build(1.0f);
    test::StepFrames(backend, 2);
    EXPECT_TRUE(GameBase::GameBaseInitialised());
    test::StepFrames(backend, 55);  // 57/60 s
    EXPECT_EQ(gameLoads, 0);
    // 62 frames in all, about 1.03 s, which is just past the duration of one second.
    test::StepFrames(backend, 5);
    EXPECT_EQ(gameLoads, 1);
    // The splash goes one second after the load.
    EXPECT_NE(World::FindObjectOfType<SplashUI>(), nullptr);
    test::StepFrames(backend, 62);
    EXPECT_EQ(World::FindObjectOfType<SplashUI>(), nullptr);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SplashUITest, SilentConfigurationHoldsTheSplashForFiveSeconds) {
    Build(0.0f);
    // Four seconds pass and nothing happens, although the duration is zero; 62 more frames bring
    // the total to 302, about 5.03 s, and end the wait.
    test::StepFrames(backend, 4 * 60);
    EXPECT_FALSE(GameBase::GameBaseInitialised());
    EXPECT_EQ(gameLoads, 0);
    test::StepFrames(backend, 62);
    EXPECT_TRUE(GameBase::GameBaseInitialised());
    test::StepFrames(backend, 2);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SplashUITest, DeviceWithoutInstancingStaysOnTheSplash) {
    Device::OverrideSupportsInstancing(false);
    values.fetched = true;
    SplashUI& splash = Build(0.0f);
    // The configuration is there and the duration is zero, so the missing instancing is what holds
    // the load back. The game base is initialised all the same.
    test::StepFrames(backend, 300);
    EXPECT_TRUE(splash.NotSupports->activeSelf());
    EXPECT_EQ(gameLoads, 0);
    EXPECT_TRUE(GameBase::GameBaseInitialised());
}

}  // namespace
}  // namespace shoal
