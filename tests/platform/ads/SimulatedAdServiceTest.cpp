/*
 * Exercises the simulated ad service without looking at the screen: which positions are ready, how
 * often they may show, what a request answers and how settings are read. Time moves only when the
 * fixture steps it; a step begins a frame and then runs the scheduler, which brings results and
 * retries. Log lines are captured so that refusals and bad settings can be checked by their text.
 * Time and the scheduler are global, so the fixture resets them before and after a test.
 */
#include "platform/ads/SimulatedAdService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/remote/IRemoteValues.h"
#include "platform/scene/Scheduler.h"

namespace shoal {
namespace {

class FakeRemote : public IRemoteValues {
public:
    // The transparent comparator lets Value look up a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> values;
    bool fetched = true;
    std::string Value(std::string_view key) const override {
        const auto it = values.find(key);
        return it != values.end() ? it->second : std::string();
    }
    bool Fetched() const override { return fetched; }
};

class SimulatedAdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Scheduler::Reset();
        Log::SetCapture([this](std::string_view line, bool) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The capture refers to this fixture, so it is removed before the fixture and its lines go
        // away.
        Log::SetCapture({});
        Scheduler::Reset();
        Time::Reset();
    }
    static void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 1.5 seconds gives 90 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Time::BeginFrame(Time::kFixedStep);
            Scheduler::Update(Time::kFixedStep, Time::kFixedStep);
        }
    }
    // Opens the position and waits a frame for its result.
    static std::optional<AdResult> OpenAndWait(SimulatedAdService& service, std::string_view position) {
        // The callback writes to this local, so the answer has to come within the single frame
        // stepped below.
        std::optional<AdResult> result;
        service.Open(position, [&](AdResult r) { result = r; });
        EXPECT_FALSE(result) << "never inside the request";
        Advance(1.0 / 60);
        return result;
    }

    std::vector<std::string> lines;
};

TEST_F(SimulatedAdServiceTest, InterstitialsKeepTheirIntervalAndTheQuitAdDoesNot) {
    AdServiceSettings settings;
    settings.interstitialIntervalSeconds = 30;
    // This position gets its own limit; the others keep the general 30 seconds.
    settings.intervalByPosition["post_adventure"] = 5;
    SimulatedAdService service(settings);

    EXPECT_EQ(OpenAndWait(service, "post_level"), AdResult::Success);
    Advance(10);
    EXPECT_EQ(OpenAndWait(service, "fail"), AdResult::NotReady) << "10 s after the last one";
    EXPECT_EQ(service.Capped(), 1);
    EXPECT_EQ(OpenAndWait(service, "post_adventure"), AdResult::Success) << "its own 5 s interval";
    EXPECT_EQ(OpenAndWait(service, "exit_game"), AdResult::Success);
    // Thirty seconds clear the general interval whichever of the earlier ads it is counted from.
    Advance(30);
    EXPECT_EQ(OpenAndWait(service, "fail"), AdResult::Success);
    EXPECT_EQ(service.Impressions("post_level"), 1);
    EXPECT_EQ(service.Impressions("fail"), 1);
    EXPECT_EQ(lines.front(), "[ads] service: fail held back by its interval");
    // Rewarded ads have no interval.
    EXPECT_EQ(OpenAndWait(service, "gift_mfzs"), AdResult::Success);
    EXPECT_EQ(OpenAndWait(service, "gift_mfzs"), AdResult::Success);
}

TEST_F(SimulatedAdServiceTest, OneFullScreenAdAtATime) {
    SimulatedAdService service;
    std::optional<AdResult> first, second;
    service.Open("gold_level", [&](AdResult r) { first = r; });
    // Requested in the same frame as the first, this one is answered NotReady and is not queued
    // behind it.
    service.Open("gift_mfzs", [&](AdResult r) { second = r; });
    Advance(1.0 / 60);
    EXPECT_EQ(first, AdResult::Success);
    EXPECT_EQ(second, AdResult::NotReady);
}

TEST_F(SimulatedAdServiceTest, ASeededFillRepeatsAndAnUnfilledPositionWaitsBeforeTryingAgain) {
    // Each run starts at time zero with a fresh service, so only the seed differs. The string has
    // one digit per query, which compares the runs draw by draw.
    const auto sequence = [](uint64_t seed) {
        Time::Reset();
        AdServiceSettings settings;
        settings.fillRate = 0.5f;
        settings.seed = seed;
        // With no retry wait, a miss does not block the next query from drawing again.
        settings.loadRetrySeconds = 0;
        SimulatedAdService service(settings);
        std::string draws;
        for (int i = 0; i < 64; ++i) {
            const bool ready = service.IsReady("gift_mfzs");
            draws += ready ? '1' : '0';
            if (ready) service.Open("gift_mfzs");  // used up: the next query draws again
            Scheduler::Reset();
        }
        return draws;
    };
    EXPECT_EQ(sequence(7), sequence(7));
    EXPECT_NE(sequence(7), sequence(8));

    // A position that found no ad asks again only after the retry time, then fills in the end.
    AdServiceSettings settings;
    settings.fillRate = 0.5f;
    settings.loadRetrySeconds = 2;
    std::unique_ptr<SimulatedAdService> service;
    // Tries seeds from 1 upward until a service misses on its first draw. A service that found an
    // ad is dropped, which keeps the loop going.
    for (uint64_t seed = 1; !service; ++seed) {
        settings.seed = seed;
        service = std::make_unique<SimulatedAdService>(settings);
        if (service->IsReady("out_mfzs")) service.reset();
    }
    // No time passes here, so none of these queries may draw. Forty real draws at a rate of one
    // half would almost surely find an ad.
    for (int i = 0; i < 40; ++i) ASSERT_FALSE(service->IsReady("out_mfzs")) << "query " << i;
    // Still short of the 2 second retry time.
    Advance(1.5);
    ASSERT_FALSE(service->IsReady("out_mfzs"));
    bool filled = false;
    // Each round passes the retry time and so allows a new draw. Thirty misses in a row at one
    // half have odds of about one in a billion.
    for (int i = 0; i < 30 && !filled; ++i) {
        Advance(2);
        filled = service->IsReady("out_mfzs");
    }
    EXPECT_TRUE(filled);
}

TEST_F(SimulatedAdServiceTest, TheSmallVideoOpensOnceAnAdIsThereUnlessClosedBefore) {
    AdServiceSettings settings;
    settings.fillRate = 0.5f;
    settings.loadRetrySeconds = 1;
    std::unique_ptr<SimulatedAdService> service;
    // Again looks for a seed whose first draw misses, so that the request below has to wait.
    for (uint64_t seed = 1; !service; ++seed) {
        settings.seed = seed;
        service = std::make_unique<SimulatedAdService>(settings);
        if (service->IsReady("mini_video")) service.reset();
    }
    service->OpenWhenReady("mini_video", {300, 200, 10, 10});
    EXPECT_FALSE(service->Showing("mini_video"));
    // Each round passes the one second retry time, giving the waiting request another chance.
    for (int i = 0; i < 40 && !service->Showing("mini_video"); ++i) Advance(1);
    EXPECT_TRUE(service->Showing("mini_video"));
    service->Close("mini_video");
    EXPECT_FALSE(service->Showing("mini_video"));

    // Closed while still waiting: it never shows.
    AdServiceSettings never;
    // At a rate of zero the video could not show even without Close, so the pending count at the
    // end is what proves that the wait was cancelled.
    never.fillRate = 0;
    SimulatedAdService empty(never);
    empty.OpenWhenReady("mini_video", {300, 200, 10, 10});
    empty.Close("mini_video");
    Advance(5);
    EXPECT_FALSE(empty.Showing("mini_video"));
    EXPECT_EQ(Scheduler::PendingCount(), 0u) << "no retry left behind";
}

TEST_F(SimulatedAdServiceTest, NeverAndNoNetworkHaveNothing) {
    AdServiceSettings never;
    never.fillRate = 0;
    SimulatedAdService empty(never);
    EXPECT_FALSE(empty.IsReady("gold_level"));
    EXPECT_EQ(OpenAndWait(empty, "gold_level"), AdResult::NotReady);

    // Default settings do fill, as the test of two full-screen ads shows, so the refusal here
    // comes from the network switch.
    SimulatedAdService offline;
    offline.SetNetworkReachable(false);
    EXPECT_FALSE(offline.IsReady("gold_level"));
    EXPECT_EQ(OpenAndWait(offline, "post_level"), AdResult::NotReady);
}

TEST_F(SimulatedAdServiceTest, LevelInterstitialsFollowTheLevelRuleAndTheRemoteSwitch) {
    AdServiceSettings settings;
    settings.levelInterstitialFrom = 3;
    settings.levelInterstitialEvery = 2;
    FakeRemote remote;
    settings.remote = &remote;
    SimulatedAdService service(settings);
    std::string allowed;
    // Starting at 3 and allowing every second mission gives 3, 5 and 7, hence ones at those places
    // in the string.
    for (int mission = 0; mission < 8; ++mission) allowed += service.AllowedAtLevel("level_win", mission) ? '1' : '0';
    EXPECT_EQ(allowed, "00010101");
    // This position is not bound by the level rule, so even mission 0 passes.
    EXPECT_TRUE(service.AllowedAtLevel("post_level", 0));
    // The service is already built, so the remote value is read at the time of the question.
    // Starting from 6 reverses both answers: the built-in rule would allow 5 and refuse 6.
    remote.values["ads_level_inter_from"] = "6";
    EXPECT_FALSE(service.AllowedAtLevel("level_fail", 5));
    EXPECT_TRUE(service.AllowedAtLevel("level_fail", 6));
    remote.values["ads_level_inter_from"] = "soon";
    EXPECT_TRUE(service.AllowedAtLevel("level_fail", 3)) << "a bad remote value keeps the built-in rule";
}

TEST_F(SimulatedAdServiceTest, RemoteIntervalOverridesTheBuiltInOne) {
    AdServiceSettings settings;
    FakeRemote remote;
    remote.values["ads_inter_interval"] = "5";
    settings.remote = &remote;
    SimulatedAdService service(settings);
    EXPECT_EQ(OpenAndWait(service, "post_level"), AdResult::Success);
    Advance(6);
    EXPECT_EQ(OpenAndWait(service, "post_level"), AdResult::Success);
}

TEST_F(SimulatedAdServiceTest, FillSettingFromTheCommandLine) {
    // An empty optional marks text that is refused. Both ends of the range 0 to 1 are accepted.
    // The nan case matters because comparisons with NaN are false, so a test for too small or too
    // large would let it through.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"always", 1.0f}, {"never", 0.0f}, {"0.25", 0.25f}, {"1", 1.0f},  {"0", 0.0f},
        {"1.5", {}},      {"-0.1", {}},    {"", {}},        {"half", {}}, {"nan", {}},
    };
    for (const auto& [text, fill] : cases) EXPECT_EQ(ParseAdFill(text), fill) << "'" << text << "'";
}

TEST_F(SimulatedAdServiceTest, SettingsFileTakesGoodValuesAndKeepsDefaultsForBadOnes) {
    // Four entries are bad: the retry time is text, the banner height is negative, one interval is
    // text and "popup" is no known kind. Each costs one log line and leaves the good entries in
    // force.
    const AdServiceSettings s = AdServiceSettingsFromText("test", R"({
        "interstitial_interval_seconds": 45, "load_retry_seconds": "soon", "banner_height": -3,
        "intervals": {"fail": 10, "post_level": "x"}, "positions": {"interstitial": ["between_levels"], "popup": ["x"]},
        "channel": "vivo"})");
    EXPECT_EQ(s.interstitialIntervalSeconds, 45);
    EXPECT_EQ(s.loadRetrySeconds, AdServiceSettings{}.loadRetrySeconds);
    EXPECT_EQ(s.bannerHeight, AdServiceSettings{}.bannerHeight);
    EXPECT_EQ(s.IntervalOf("fail"), 10);
    // Its own interval was unusable, so it falls back to the general 45 from the same text.
    EXPECT_EQ(s.IntervalOf("post_level"), 45);
    EXPECT_EQ(s.KindOf("between_levels"), AdKind::Interstitial);
    // Listing a new interstitial adds to the built-in positions and does not replace them.
    EXPECT_EQ(s.KindOf("post_level"), AdKind::Interstitial);
    // A position that is not listed counts as rewarded.
    EXPECT_EQ(s.KindOf("skin_3"), AdKind::Rewarded);
    EXPECT_EQ(s.channel, "vivo");
    EXPECT_EQ(lines.size(), 4u);
    for (const auto& line : lines) EXPECT_EQ(line.rfind("[ads] test: ", 0), 0u) << line;

    lines.clear();
    // Text that does not parse gives one complaint in total and the defaults.
    const AdServiceSettings broken = AdServiceSettingsFromText("test", "{not json");
    EXPECT_EQ(broken.interstitialIntervalSeconds, AdServiceSettings{}.interstitialIntervalSeconds);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SimulatedAdServiceTest, TheShippedSettingsLoadCleanly) {
    const AdServiceSettings s = LoadAdServiceSettings();
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(s.KindOf("exit_game"), AdKind::Quit);
    EXPECT_EQ(s.KindOf("load_msg"), AdKind::Native);
    EXPECT_GT(s.interstitialIntervalSeconds, 0);
}

}  // namespace
}  // namespace shoal
