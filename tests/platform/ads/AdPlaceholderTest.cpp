/*
 * Runs the simulated ad service with placeholders on, stepping frames and pressing buttons through
 * the UI harness. A test opens a position, the fixture's callback stores the answer, and the test
 * compares it with what is still on screen. An answer needs a stepped frame to arrive, so steps
 * stand between an action and its check. An empty result means no answer yet, which is different
 * from a failed ad.
 */
#include "platform/ads/AdPlaceholder.h"

#include <gtest/gtest.h>

#include <optional>

#include "../ui/UiFixture.h"
#include "platform/Input.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/Scheduler.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace shoal {
namespace {

// The full-screen ad of a window, driven the way a player would through the UI harness.
class AdPlaceholderTest : public testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Scheduler::Reset();
        AdServiceSettings settings;
        settings.placeholders = true;
        service = std::make_unique<SimulatedAdService>(settings);
    }
    void TearDown() override {
        // The service goes first, while the scheduler and UI it was set up on still exist; the
        // rest follows in the reverse order of SetUp.
        service.reset();
        Scheduler::Reset();
        UiFixture::TearDown();
    }
    void Open(std::string_view position) {
        service->Open(position, [this](AdResult r) { result = r; });
        // One frame lets the window appear before a test looks for it.
        harness->Step();
    }

    std::unique_ptr<SimulatedAdService> service;
    std::optional<AdResult> result;
};

TEST_F(AdPlaceholderTest, ClosingARewardedAdEarlyBringsNothing) {
    std::optional<bool> music;
    service->musicPause.Subscribe([&](bool pause) { music = pause; });
    Open("gold_level");
    ASSERT_TRUE(harness->Visible("AdPlaceholder/Close"));
    EXPECT_EQ(harness->Text("AdPlaceholder/Countdown"), "5 秒后获得奖励");
    EXPECT_EQ(music, true);
    harness->Step(60);
    EXPECT_EQ(harness->Text("AdPlaceholder/Countdown"), "4 秒后获得奖励");
    ASSERT_TRUE(harness->Press("AdPlaceholder/Close"));
    harness->Step();
    EXPECT_EQ(result, AdResult::Failed);
    EXPECT_EQ(music, false);
    EXPECT_EQ(harness->Find("AdPlaceholder"), nullptr);
    EXPECT_EQ(service->FullScreen(), nullptr);
}

TEST_F(AdPlaceholderTest, WaitingOutTheCountdownRewards) {
    Open("level_fail_mfzs");
    // Five seconds are 300 frames. The step in Open and these 240 fall short of that; the next 62
    // make 303, which leaves room for the result to arrive.
    harness->Step(4 * 60);
    EXPECT_FALSE(result);
    EXPECT_TRUE(harness->Visible("AdPlaceholder"));
    harness->Step(60 + 2);
    EXPECT_EQ(result, AdResult::Success);
    EXPECT_EQ(harness->Find("AdPlaceholder"), nullptr);
}

TEST_F(AdPlaceholderTest, AnInterstitialClosesOnlyAfterItsWait) {
    Open("post_level");
    EXPECT_FALSE(harness->Visible("AdPlaceholder/Close"));
    EXPECT_EQ(harness->Text("AdPlaceholder/Countdown"), "2 秒后可关闭");
    EXPECT_TRUE(service->BackPressed()) << "the ad takes the back key even when it cannot close yet";
    harness->Step(2 * 60);
    // The end of the wait only brings out the close button; the ad stays up without an answer
    // until it is pressed.
    EXPECT_FALSE(result);
    ASSERT_TRUE(harness->Visible("AdPlaceholder/Close"));
    ASSERT_TRUE(harness->Press("AdPlaceholder/Close"));
    harness->Step(2);
    EXPECT_EQ(result, AdResult::Success);
}

TEST_F(AdPlaceholderTest, AnAdOpenedRightAfterAnotherClosedIsStillKnownToTheService) {
    Open("gold_level");
    GameObject::Destroy(*harness->Find("AdPlaceholder"));
    harness->Step();  // gone at the end of the frame; its result is still on its way
    ASSERT_EQ(service->FullScreen(), nullptr);
    ASSERT_FALSE(result);
    // This opens while the first ad's answer is still pending. Delivering that answer must not
    // wipe the record of the new ad. The new callback ignores its result, so `result` can only
    // come from the first ad.
    service->Open("gift_mfzs", [](AdResult) {});
    harness->Step();
    EXPECT_EQ(result, AdResult::Failed);
    ASSERT_NE(service->FullScreen(), nullptr);
    EXPECT_TRUE(service->BackPressed());
}

TEST_F(AdPlaceholderTest, TheBackKeyClosesARewardedAdWithoutReward) {
    Open("gift_mfzs");
    EXPECT_TRUE(service->BackPressed());
    harness->Step(2);
    EXPECT_EQ(result, AdResult::Failed);
    EXPECT_FALSE(service->BackPressed()) << "nothing on screen: the game handles the key";
}

TEST_F(AdPlaceholderTest, TheAdCoversTheScreenAndTakesEveryPress) {
    // The button fills its own canvas, so a press would reach it if the ad did not lie above.
    UiLayout::BuildFromText("under", R"({"kind": "canvas", "name": "Under", "sortingOrder": 10,
        "children": [{"kind": "button", "name": "Play", "stretch": 0}]})");
    Open("buff_mfzs");
    EXPECT_FALSE(harness->Press("Under/Play"));
    const UiRect cover = harness->ScreenRect("AdPlaceholder/Cover");
    EXPECT_EQ(cover.width(), 1280);
    EXPECT_EQ(cover.height(), 720);
}

TEST_F(AdPlaceholderTest, AnAdTakenDownFromOutsideCountsAsFailed) {
    Open("try_skin");
    GameObject::Destroy(*harness->Find("AdPlaceholder"));
    harness->Step(2);
    EXPECT_EQ(result, AdResult::Failed);
}

TEST_F(AdPlaceholderTest, AServiceThatGoesMidAdStillAnswers) {
    Open("home_mfzs");
    // The callback refers to the fixture and not to the service, so it can still run after the
    // service is destroyed.
    service.reset();
    harness->Step(2);
    EXPECT_EQ(result, AdResult::Failed);
    EXPECT_EQ(harness->Find("AdPlaceholder"), nullptr);
}

TEST_F(AdPlaceholderTest, RectangleAdsSitWhereTheyWereAsked) {
    // The rectangle is given as width, height, left, top.
    service->OpenInRect("load_msg", {648, 362, 36, 200});
    harness->Step();
    const UiRect frame = harness->ScreenRect("Ad_load_msg/Frame");
    EXPECT_NEAR(frame.min.x, 36, 1);
    EXPECT_NEAR(frame.min.y, 200, 1);
    EXPECT_NEAR(frame.width(), 648, 1);
    EXPECT_NEAR(frame.height(), 362, 1);
    service->Close("load_msg");
    harness->Step();
    EXPECT_EQ(harness->Find("Ad_load_msg"), nullptr);

    service->Open("banner");
    harness->Step();
    const UiRect banner = harness->ScreenRect("Ad_banner/Frame");
    EXPECT_NEAR(banner.max.y, 720, 1);
    // The setting is measured on a screen 1920 high, so it scales by 0.375 here: 160 would become
    // 60. The service reports the result rounded to whole pixels.
    EXPECT_NEAR(banner.height(), service->settings().bannerHeight * 720 / 1920.0, 1) << "in proportion to the screen";
    EXPECT_EQ(service->bannerHeight(), static_cast<int>(banner.height() + 0.5f));
}

}  // namespace
}  // namespace shoal
