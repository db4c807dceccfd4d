#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shoal {

// The stored form of the time of the previous start: a signed 64-bit integer as decimal text.
// Bit 63 set (the time is a local time, so the text is negative), bit 62 clear, bits 0-61 the
// matching universal time in 100-nanosecond ticks since 0001-01-01 00:00.
class OpenSysTime {
public:
    // 100-nanosecond ticks; 64 bits cover every year from 1 to 9999 on either side of 1970.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // A universal time or a local time, both counted from 1970-01-01 00:00 in ticks.
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kTicksTo1970 = 621'355'968'000'000'000;
    // Ticks of 9999-12-31 23:59:59.9999999 since 0001-01-01: the last time the form can hold.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

    // The 64-bit form of a universal time; nothing when the time lies outside years 1 to 9999.
    static std::optional<int64_t> ToBinary(TimePoint utc);
    // The universal time of a 64-bit value; nothing unless it is a well-formed local-kind value.
    static std::optional<TimePoint> FromBinary(int64_t binary);

    // The stored text, and its reading back as a local time with the given current offset.
    static std::optional<std::string> Format(TimePoint utc);
    static std::optional<TimePoint> ParseLocal(std::string_view text, std::chrono::seconds localOffset);
};

}  // namespace shoal
