#include "screens/offline/GetIdleCoins.h"

#include <gtest/gtest.h>

#include <chrono>

namespace shoal {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

TEST(GetIdleCoinsTest, WholeHoursTimesTheRateCappedAtADayAndTwoThousand) {
    struct Case {
        minutes away;
        int rate;
        int coins;
    };
    const Case cases[] = {
        {minutes(59), 100, 0},               // under an hour: no welcome back
        {hours(3) + minutes(40), 100, 300},  // the fraction of an hour is dropped
        {hours(20), 100, 2000},              // 20 h would be 2000 anyway; more is capped
        {hours(30), 60, 1440},               // at most 24 hours
        {-hours(5), 100, 0},                 // a clock set back
        {hours(2), 140, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away.count());
        EXPECT_EQ(IdleCoinsFor(std::chrono::duration_cast<OpenSysTime::Ticks>(c.away), c.rate), c.coins);
    }
}

}  // namespace
}  // namespace shoal
