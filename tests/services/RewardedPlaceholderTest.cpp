/*
 * Plays a rewarded offer through the simulated ad service with its placeholder switched on, and
 * checks which callback runs and that the game's pause is lifted afterwards. The service has to be
 * in the locator before the offer is shown, and one frame is stepped so that each test starts with
 * the placeholder open.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/GameCore.h"
#include "platform/Services.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/ui/UiFixture.h"
#include "services/GameAds.h"
#include "services/SDKManager.h"
#include "support/GameTestSupport.h"

namespace shoal {
namespace {

// A screen's rewarded offer end to end in a window: the player closes the placeholder or waits it out.
class RewardedPlaceholderTest : public testing::UiFixture {
protected:
    void SetUp() override {
        test::ResetGame();
        UiFixture::SetUp();
        AdServiceSettings settings;
        settings.placeholders = true;
        Locator<IAdService, ServiceTier::Platform>::emplace<SimulatedAdService>(settings);
        GameCore::Pause = false;
        offer.Show(
            "level_fail_mfzs", [this] { ++completed; }, [this] { ++skipped; });
        harness->Step();
    }
    void TearDown() override {
        // Both callbacks capture this fixture, so the offer is cancelled before the UI and the
        // game are torn down.
        offer.Cancel();
        UiFixture::TearDown();
        test::ResetGame();
    }

    RewardedOffer offer;
    int completed = 0;
    int skipped = 0;
};

TEST_F(RewardedPlaceholderTest, ClosingEarlySkips) {
    EXPECT_TRUE(GameCore::Pause) << "the level holds while the ad covers it";
    harness->Step(120);
    ASSERT_TRUE(harness->Press("AdPlaceholder/Close"));
    harness->Step();
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(GameCore::Pause);
}

TEST_F(RewardedPlaceholderTest, WaitingFiveSecondsCompletes) {
    // Five seconds at 60 frames each, plus one: 301 frames, against the 120 after which the other
    // test closes early.
    harness->Step(5 * 60 + 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(skipped, 0);
    EXPECT_FALSE(GameCore::Pause);
    EXPECT_EQ(harness->Find("AdPlaceholder"), nullptr);
    EXPECT_FALSE(GameAds::OnRewardedAdCompleted.HasHandlers());
}

}  // namespace
}  // namespace shoal
