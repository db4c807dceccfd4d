/*
 * Exercises the ad layer from request to reward, over either the simulated service, where fill
 * rate and seed decide what is ready, or the scripted one, which replays given results. A rewarded
 * request is answered inside the call when no ad is ready or another offer is waiting, and
 * otherwise on a later frame, so the tests advance the clock and scheduler by hand. Screen plays
 * the part of a game screen and counts which of its two callbacks ran. Several tests also watch
 * the shared pause flag, which is held while a video plays.
 */
#include "services/GameAds.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/GameCore.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/Scheduler.h"
#include "platform/ui/UiSystem.h"
#include "services/SDKManager.h"
#include "support/GameTestSupport.h"
#include "support/ScriptedAds.h"

namespace shoal {
namespace {

using AdSlot = Locator<IAdService, ServiceTier::Platform>;

using ScriptedAdService = test::ScriptedAds;

class GameAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The capture refers to this fixture's lines, so it is dropped before the fixture goes
        // away.
        Log::SetCapture({});
        test::ResetGame();
    }

    // The fixed seed makes the fills repeat from run to run, so a share measured against a
    // tolerance gives the same verdict each time.
    static SimulatedAdService& Install(float fill, double retrySeconds = 2.0) {
        AdServiceSettings settings;
        settings.fillRate = fill;
        settings.seed = 42;
        settings.loadRetrySeconds = retrySeconds;
        return AdSlot::emplace<SimulatedAdService>(settings);
    }
    // Time moves first, then the scheduler runs; ad results waiting from earlier requests are
    // delivered in this step.
    static void Frame() {
        Time::BeginFrame(Time::kFixedStep);
        Scheduler::Update(Time::kFixedStep, Time::kFixedStep);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    std::vector<std::string> lines;
};

// A screen offering through the events, counting what reached it.
struct Screen {
    RewardedOffer offer;
    int completed = 0;
    int skipped = 0;
    void Offer(std::string_view location) {
        // Both callbacks hold `this`, so a Screen must not be moved or copied while its offer is
        // pending.
        offer.Show(
            location, [this] { ++completed; }, [this] { ++skipped; });
    }
};

// The share is the expected fraction of completed offers and the tolerance the distance allowed
// from it. With a tolerance of 0, one stray result in 1000 is enough to fail.
struct FillCase {
    const char* name;
    float fill;
    double share;
    double tolerance;
};

TEST_F(GameAdsTest, RewardShareFollowsTheFillRateAndEveryOfferEnds) {
    // For independent draws at 0.3, the share over 1000 offers has a standard deviation of about
    // 0.0145, so 0.04 leaves a little under three deviations.
    const FillCase cases[] = {{"always", 1.0f, 1.0, 0.0}, {"never", 0.0f, 0.0, 0.0}, {"0.3", 0.3f, 0.3, 0.04}};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetGame();
        // No retry delay, because an offer gets at most three frames below and a wait of 2 seconds
        // would take 120.
        Install(c.fill, 0.0);
        GameCore::Pause = false;
        Screen screen;
        const int offers = 1000;
        for (int i = 0; i < offers; ++i) {
            screen.Offer("gift_mfzs");
            // An offer answered inside the call needs no frame at all; the limit of three turns a
            // lost answer into a failure instead of an endless loop.
            for (int f = 0; f < 3 && screen.offer.pending(); ++f) Frame();
            ASSERT_FALSE(screen.offer.pending()) << "offer " << i << " never ended";
            ASSERT_FALSE(GameCore::Pause) << "offer " << i << " kept the game paused";
        }
        EXPECT_EQ(screen.completed + screen.skipped, offers);
        EXPECT_NEAR(static_cast<double>(screen.completed) / offers, c.share, c.tolerance);
    }
}

TEST_F(GameAdsTest, AnOfferWithNoAdReadyTakesTheNoRewardPathAtOnce) {
    Install(0.0f);
    GameCore::Pause = false;
    // Callback form: answered inside the call.
    int answers = 0;
    bool rewarded = true;
    GameAds::ShowRewardedAd("level_fail_mfzs", [&](bool r) {
        ++answers;
        rewarded = r;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(rewarded);
    // Event form, through a screen's offer.
    Screen screen;
    screen.Offer("gold_level");
    EXPECT_EQ(screen.skipped, 1);
    EXPECT_FALSE(screen.offer.pending());
    EXPECT_FALSE(GameCore::Pause);
    EXPECT_EQ(SDKManager::VideosOutstanding(), 0);
    // Extra frames would bring out a late second answer to either request.
    Frames(5);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(screen.skipped + screen.completed, 1);
}

TEST_F(GameAdsTest, OnTheCommonChannelEveryAdIsReadyButAnUnreadyOneStillBringsNothingAtOnce) {
    SimulatedAdService& service = Install(0.0f);
    // On this channel readiness is reported even with a fill rate of 0 and no network, so a true
    // answer does not promise a video: the offer is still skipped inside the call.
    service.SetChannel("common");
    EXPECT_TRUE(GameAds::HasRewardedAd("out_mfzs"));
    service.SetNetworkReachable(false);
    EXPECT_TRUE(GameAds::HasRewardedAd("out_mfzs"));
    Screen screen;
    screen.Offer("out_mfzs");
    EXPECT_EQ(screen.skipped, 1);
}

TEST_F(GameAdsTest, ReadinessFollowsNetworkThenTheService) {
    SimulatedAdService& service = Install(1.0f);
    EXPECT_TRUE(GameAds::HasRewardedAd("gift_mfzs"));
    // Losing the network is enough to turn readiness off, although the ad was ready a moment
    // before.
    service.SetNetworkReachable(false);
    EXPECT_FALSE(GameAds::HasRewardedAd("gift_mfzs"));
    Screen screen;
    screen.Offer("gift_mfzs");
    EXPECT_EQ(screen.skipped, 1);
}

TEST_F(GameAdsTest, TheGameIsPausedWhileAVideoPlaysAndReleasedWhateverItsResult) {
    // NotReady is here the result of a video that was opened, not the absence of an ad, so it too
    // arrives a frame later and counts as no reward.
    for (AdResult result : {AdResult::Success, AdResult::Failed, AdResult::NotReady}) {
        SCOPED_TRACE(static_cast<int>(result));
        test::ResetGame();
        auto& service = AdSlot::emplace<ScriptedAdService>();
        service.results = {result};
        GameCore::Pause = false;
        bool answered = false, rewarded = false;
        GameAds::ShowRewardedAd("buff_mfzs", [&](bool r) {
            answered = true;
            rewarded = r;
            EXPECT_FALSE(GameCore::Pause) << "released before the screen acts";
        });
        EXPECT_FALSE(answered) << "the result comes after the ad, not inside the request";
        EXPECT_TRUE(GameCore::Pause);
        Frame();
        EXPECT_TRUE(answered);
        EXPECT_EQ(rewarded, result == AdResult::Success);
        EXPECT_FALSE(GameCore::Pause);
    }
}

TEST_F(GameAdsTest, AVideoShownDuringAPauseLeavesThePauseOn) {
    AdSlot::emplace<ScriptedAdService>();
    // The pause is older than the video, so the end of the ad must put back the earlier state and
    // not simply clear the flag.
    GameCore::Pause = true;
    GameAds::ShowRewardedAd("gold_level", [](bool) {});
    Frame();
    EXPECT_TRUE(GameCore::Pause);
}

TEST_F(GameAdsTest, TwoScreensOffersInARowReachOnlyTheirOwnScreen) {
    auto& service = AdSlot::emplace<ScriptedAdService>();
    // Results are used in order: Success for the end screen, Failed for the shop. Both screens
    // listen to the same static events, so a wrong count means a result reached the other screen.
    service.results = {AdResult::Success, AdResult::Failed};
    Screen endScreen, shop;
    endScreen.Offer("level_win_mfzs");
    Frame();
    shop.Offer("home_mfzs");
    Frame();
    EXPECT_EQ(endScreen.completed, 1);
    EXPECT_EQ(endScreen.skipped, 0);
    EXPECT_EQ(shop.completed, 0);
    EXPECT_EQ(shop.skipped, 1);
    // A handler left behind after its answer would let an old screen collect the next screen's
    // reward.
    EXPECT_FALSE(GameAds::OnRewardedAdCompleted.HasHandlers());
    EXPECT_FALSE(GameAds::OnRewardedAdSkipped.HasHandlers());
    EXPECT_EQ(service.opened, (std::vector<std::string>{"level_win_mfzs", "home_mfzs"}));
}

TEST_F(GameAdsTest, ASecondOfferWhileTheFirstWaitsIsSkippedAndTheFirstKeepsItsResult) {
    auto& service = AdSlot::emplace<ScriptedAdService>();
    Screen hud, booster;
    hud.Offer("gift_mfzs");
    // Refused inside the call because the first video is still outstanding. The refusal must reach
    // the booster alone, as a skip seen by the first screen would end its offer early.
    booster.Offer("buff_mfzs");
    EXPECT_EQ(booster.skipped, 1);
    EXPECT_TRUE(hud.offer.pending());
    Frame();
    EXPECT_EQ(hud.completed, 1);
    EXPECT_EQ(hud.skipped, 0);
    EXPECT_EQ(booster.completed, 0);
    EXPECT_EQ(service.opened.size(), 1u);
}

TEST_F(GameAdsTest, AScreenThatGoesTakesItsHandlersWithIt) {
    AdSlot::emplace<ScriptedAdService>();
    {
        // The screen is destroyed while its video is still running. If its handlers stayed, the
        // result would call lambdas holding a dead `this`.
        Screen gone;
        gone.Offer("try_skin");
    }
    Screen next;
    Frame();  // the first result reaches nobody
    EXPECT_FALSE(GameAds::OnRewardedAdCompleted.HasHandlers());
    // The frame above settled the abandoned video, so this offer is not refused as a second one.
    next.Offer("unlock_new_skin");
    Frame();
    EXPECT_EQ(next.completed, 1);
}

TEST_F(GameAdsTest, InterstitialsAreDoneAtOnceAndLogAsWritten) {
    Install(1.0f);
    int events = 0, callbacks = 0;
    // Event and callback are alternatives: the call without a callback raises the event, while the
    // one with a callback runs that and leaves the event count at 1.
    GameAds::OnInterstitialAdCompleted.Subscribe([&] { ++events; });
    EXPECT_TRUE(GameAds::ShowInterstitialAd("post_level"));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(GameAds::ShowInterstitialAd("fail", [&] { ++callbacks; }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(events, 1);
    GameAds::Init();
    GameAds::ShowRewardedAd("gold_level");
    // The texts are compared whole, down to the missing space after "reward:". Captured lines that
    // are neither a show nor the init line are filtered out first.
    const std::vector<std::string> expected = {"[ads] show interstitial: post_level", "[ads] show interstitial: fail",
                                               "[ads] init", "[ads] show reward:gold_level"};
    std::vector<std::string> ads;
    for (const auto& line : lines) {
        if (line.rfind("[ads] show", 0) == 0 || line == "[ads] init") ads.push_back(line);
    }
    EXPECT_EQ(ads, expected);
}

TEST_F(GameAdsTest, TheBannerHeightBecomesTheBottomInset) {
    UiSystem::SetScreenSize({1080, 1920});
    SimulatedAdService& service = Install(1.0f);
    std::vector<float> insets;
    GameAds::OnBottomInsetChanged.Subscribe([&](float inset) { insets.push_back(inset); });
    // Subscribed before Init, so an inset reported by Init itself would show up as an extra entry
    // in the list.
    GameAds::Init();
    EXPECT_EQ(GameAds::BottomInset(), 0.0f);
    GameAds::ShowBanner();
    Frame();
    ASSERT_EQ(service.bannerHeight(), service.settings().bannerHeight);
    // A shown banner adds 5 to its height for the inset, while a closed one gives plain 0.
    const float shown = static_cast<float>(service.bannerHeight() + 5);
    EXPECT_EQ(GameAds::BottomInset(), shown);
    GameAds::ShowBanner();  // same height again: no change reported
    Frame();
    SDKManager::CloseAd("banner");
    Frame();
    EXPECT_EQ(GameAds::BottomInset(), 0.0f);
    EXPECT_EQ(insets, (std::vector<float>{shown, 0.0f}));
}

TEST_F(GameAdsTest, MusicPausesForAFullScreenAdAndResumesAfterIt) {
    Install(1.0f);
    std::vector<bool> music;
    SDKManager::OnPauseGameMusic().Subscribe([&](bool pause) { music.push_back(pause); });
    GameAds::ShowRewardedAd("ads_for_life", [](bool) {});
    EXPECT_TRUE(music.empty()) << "notifications never arrive inside the request";
    Frames(3);
    EXPECT_EQ(music, (std::vector<bool>{true, false}));
}

struct NativeCase {
    int2 screen;
    AdRect rect;
};

TEST_F(GameAdsTest, NativeRectangleForCommonScreens) {
    // The width is nine tenths of the screen and x centres it: 1080 gives 972 and (1080 - 972) / 2
    // = 54, while 720 gives 648 and 36. Both heights fit 0.56 of that width cut to a whole number:
    // 544.32 becomes 544 and 362.88 becomes 362.
    const NativeCase cases[] = {{{1080, 2340}, {972, 544, 54, 1398}}, {{720, 1280}, {648, 362, 36, 700}}};
    for (const NativeCase& c : cases) {
        const AdRect r = SDKManager::ComputeNativeRect(c.screen);
        EXPECT_EQ(r, c.rect) << c.screen.x << "x" << c.screen.y << ": " << r.width << " " << r.height << " " << r.x
                             << " " << r.y;
    }
}

TEST_F(GameAdsTest, TheNativeRectangleIsKeptForTheRun) {
    UiSystem::SetScreenSize({1080, 2340});
    SimulatedAdService& service = Install(1.0f);
    SDKManager::ShowNative();
    EXPECT_TRUE(service.Showing("load_msg"));
    // A fresh computation for this size would give {648, 362, 36, 700}; the first rectangle has to
    // stay.
    UiSystem::SetScreenSize({720, 1280});
    EXPECT_EQ(SDKManager::NativeRect(), (AdRect{972, 544, 54, 1398}));
    SDKManager::CloseAd("load_msg");
    EXPECT_FALSE(service.Showing("load_msg"));
}

}  // namespace
}  // namespace shoal
