/*
 * Checks that stepped frames move game time by a fixed sixtieth of a second, while real time and
 * wall time follow a clock moved by hand.
 */
#include "platform/Time.h"

#include <gtest/gtest.h>

#include "support/EngineTestSupport.h"

namespace shoal {
namespace {

TEST(TimeTest, GameTimeStepsAtSixtyHertzAndRealTimeFollowsTheClock) {
    ManualClock clock;
    clock.utc = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    clock.localOffsetSeconds = 8 * 3600;
    test::ResetEngine();
    Time::SetClock(&clock);
    HeadlessBackend backend;

    test::StepFrames(backend, 120);
    EXPECT_EQ(Time::FrameCount(), 120);
    EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    // Headless frames take no real time unless the clock moves.
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 0.0);
    clock.Advance(3.5);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 3.5);
    EXPECT_EQ(Time::LocalNow() - Time::UtcNow(), std::chrono::hours(8));
    // The clock is a local of this test, so Time lets go of it before it is destroyed.
    Time::SetClock(nullptr);
}

}  // namespace
}  // namespace shoal
