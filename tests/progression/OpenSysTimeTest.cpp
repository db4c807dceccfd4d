#include "progression/OpenSysTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace shoal {
namespace {

using namespace std::chrono;
using Ticks = OpenSysTime::Ticks;
using TimePoint = OpenSysTime::TimePoint;

TimePoint Utc(sys_days day, Ticks timeOfDay = Ticks{0}) {
    return TimePoint(duration_cast<Ticks>(day.time_since_epoch())) + timeOfDay;
}

// Worked out by hand: ticks since 0001-01-01 = (days * 86400 + seconds) * 10^7 + fraction;
// the stored value is ticks - 2^63 (bit 63 set, bit 62 clear).
struct KnownValue {
    const char* what;
    TimePoint utc;
    const char* text;
};

TEST(OpenSysTimeTest, RoundTripsAgainstValuesWorkedOutByHand) {
    const KnownValue cases[] = {
        // 0 ticks: only bit 63.
        {"0001-01-01", Utc(year{1} / 1 / 1), "-9223372036854775808"},
        // 719162 days * 864000000000 = 621355968000000000 ticks.
        {"1970-01-01", Utc(year{1970} / 1 / 1), "-8602016068854775808"},
        // 621355968000000000 + 1704067200 s * 10^7.
        {"2024-01-01", Utc(year{2024} / 1 / 1), "-8584975396854775808"},
        // 2024-03-15 is 1710460800 s after 1970; + 45296.789 s.
        {"2024-03-15 12:34:56.789",
         Utc(year{2024} / 3 / 15, duration_cast<Ticks>(hours{12} + minutes{34} + seconds{56} + milliseconds{789})),
         "-8584911007886885808"},
        // The last tick the form can hold: 3155378975999999999 ticks.
        {"9999-12-31 23:59:59.9999999", Utc(year{9999} / 12 / 31, duration_cast<Ticks>(hours{24}) - Ticks{1}),
         "-6067993060854775809"},
    };
    for (const KnownValue& c : cases) {
        EXPECT_EQ(OpenSysTime::Format(c.utc), std::optional<std::string>(c.text)) << c.what;
        const auto back = OpenSysTime::ParseLocal(c.text, seconds{0});
        ASSERT_TRUE(back.has_value()) << c.what;
        EXPECT_EQ(*back, c.utc) << c.what;
    }
}

TEST(OpenSysTimeTest, ReadingGivesLocalTimeWithTheCurrentOffset) {
    const TimePoint utc = Utc(year{2024} / 1 / 1);
    EXPECT_EQ(OpenSysTime::ParseLocal("-8584975396854775808", hours{8}), utc + hours{8});
    EXPECT_EQ(OpenSysTime::ParseLocal("-8584975396854775808", -hours{5}), utc - hours{5});
}

TEST(OpenSysTimeTest, TimesOutsideYearsOneToNineThousandCannotBeWritten) {
    EXPECT_FALSE(OpenSysTime::Format(Utc(year{1} / 1 / 1) - Ticks{1}).has_value());
    EXPECT_FALSE(OpenSysTime::Format(Utc(year{10000} / 1 / 1)).has_value());
}

TEST(OpenSysTimeTest, TextThatIsNotTheStoredFormReadsAsNothing) {
    const char* cases[] = {
        "",
        "abc",
        "1710460800",             // a plain number: bit 63 clear
        "-1",                     // bit 62 set as well
        "-4611686018427387904",   // bits 63 and 62: not the local kind
        "-6067993060854775808",   // one tick after 9999-12-31 23:59:59.9999999
        " -8584975396854775808",  // surrounding space
        "-8584975396854775808 ",
        "-8584975396854775808x",
        "-9223372036854775809",  // below the 64-bit range
        "99999999999999999999999",
        "-8584975396854775808.0",
        "0x8000000000000000",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(OpenSysTime::ParseLocal(text, seconds{0}).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace shoal
