/*
 * Checks the countdown that decides when remote configuration counts as ready: either the values
 * have been fetched or the seconds have run out, whichever comes first. The tests drive Update
 * with a fixed frame time against a fake source, whose fetched flag they set and whose polls they
 * count. Subscribing to OnReady before the first Update lets them see that it is raised once.
 */
#include "platform/remote/RemoteConfig.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/FakeRemoteValues.h"

namespace shoal {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RemoteConfigTest : public ::testing::Test {
protected:
    void Run(RemoteConfig& config, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) config.Update(kFrame);
    }
    void Watch(RemoteConfig& config) {
        config.OnReady.Subscribe([this](bool value) { raised.push_back(value); });
    }

    test::FakeRemoteValues values;
    // Keeps every value raised, so a second OnReady would show up as an extra element.
    std::vector<bool> raised;
};

TEST_F(RemoteConfigTest, WithoutAnAnswerItIsReadyWhenTheFiveSecondsRunOut) {
    RemoteConfig config(values);
    Watch(config);
    Run(config, 4.9f);
    EXPECT_FALSE(config.IsReady());
    // At 4.9 seconds four whole seconds have been taken off the five, which leaves 1 and not 0.1.
    EXPECT_EQ(config.SecondsLeft(), 1);
    EXPECT_TRUE(raised.empty());
    Run(config, 0.2f);
    EXPECT_TRUE(config.IsReady());
    EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(RemoteConfigTest, AFetchBeforeTheCountdownEndsMakesItReadyAtOnceAndOnlyOnce) {
    RemoteConfig config(values);
    Watch(config);
    Run(config, 2.0f);
    EXPECT_FALSE(config.IsReady());
    values.fetched = true;
    config.Update(kFrame);
    EXPECT_TRUE(config.IsReady());
    Run(config, 10.0f);  // the countdown running out later changes nothing
    EXPECT_EQ(raised, std::vector<bool>{true});
}

TEST_F(RemoteConfigTest, TheServiceIsPolledEveryFrameUntilReadyAndNotAfter) {
    RemoteConfig config(values);
    for (int i = 0; i < 10; ++i) config.Update(kFrame);
    EXPECT_EQ(values.polls, 10);
    values.fetched = true;
    config.Update(kFrame);
    config.Update(kFrame);
    // The eleventh Update still polls, finds the values fetched and becomes ready; the twelfth no
    // longer asks.
    EXPECT_EQ(values.polls, 11);
}

struct CountdownCase {
    int seconds;
    int framesUntilReady;  // at 60 frames a second
};

class RemoteConfigCountdownTest : public RemoteConfigTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(RemoteConfigCountdownTest, CountsDownInWholeSeconds) {
    RemoteConfig config(values, GetParam().seconds);
    int frames = 0;
    while (!config.IsReady() && frames < 10'000) {
        config.Update(kFrame);
        ++frames;
    }
    // Frame sums of 1/60 land a frame either side of a whole second.
    EXPECT_NEAR(frames, GetParam().framesUntilReady, 1);
}

// Zero and negative lengths do not wait: they are ready on about the first Update.
INSTANTIATE_TEST_SUITE_P(Lengths, RemoteConfigCountdownTest,
                         ::testing::Values(CountdownCase{0, 1}, CountdownCase{-3, 1}, CountdownCase{1, 60},
                                           CountdownCase{2, 120}, CountdownCase{5, 300}));

TEST_F(RemoteConfigTest, ALongFrameCountsEveryWholeSecondItHolds) {
    RemoteConfig config(values, 5);
    // 3.5 seconds take three off and carry 0.5 over, leaving 2. The next 1.0 makes 1.5, which
    // takes one more and leaves 1, and the last 0.5 completes the final second.
    config.Update(3.5f);
    EXPECT_EQ(config.SecondsLeft(), 2);
    config.Update(1.0f);
    EXPECT_EQ(config.SecondsLeft(), 1);
    EXPECT_FALSE(config.IsReady());
    config.Update(0.5f);
    EXPECT_TRUE(config.IsReady());
}

}  // namespace
}  // namespace shoal
