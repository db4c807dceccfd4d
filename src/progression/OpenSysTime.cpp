/*
 * Turns a universal time into the decimal text of a tagged 64-bit tick count, and such text back
 * into a time. Format goes through ToBinary; ParseLocal goes through FromBinary and then adds the
 * caller's offset, so a round trip returns the same time only when that offset is zero.
 */
#include "progression/OpenSysTime.h"

#include <fmt/format.h>

#include <charconv>

namespace shoal {
namespace {

constexpr uint64_t kLocalKind = uint64_t{1} << 63;
constexpr uint64_t kUtcKind = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kUtcKind - 1;

}  // namespace

std::optional<int64_t> OpenSysTime::ToBinary(TimePoint utc) {
    const int64_t sinceEpoch = utc.time_since_epoch().count();
    // Compared before adding, so that no time, however far off, overflows.
    if (sinceEpoch < -kTicksTo1970 || sinceEpoch > kMaxTicks - kTicksTo1970) return std::nullopt;
    const uint64_t ticks = static_cast<uint64_t>(sinceEpoch + kTicksTo1970);
    // kMaxTicks is below 2^62, so the count never touches the two top bits. 1970-01-01 00:00 gives
    // 621355968000000000 ticks and is returned as -8602016068854775808.
    return static_cast<int64_t>(ticks | kLocalKind);
}

std::optional<OpenSysTime::TimePoint> OpenSysTime::FromBinary(int64_t binary) {
    const uint64_t bits = static_cast<uint64_t>(binary);
    if ((bits & kLocalKind) == 0 || (bits & kUtcKind) != 0) return std::nullopt;
    const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // 62 bits can hold more than kMaxTicks, so the mask alone does not bound the year.
    if (ticks > kMaxTicks) return std::nullopt;
    return TimePoint(Ticks(ticks - kTicksTo1970));
}

std::optional<std::string> OpenSysTime::Format(TimePoint utc) {
    const std::optional<int64_t> binary = ToBinary(utc);
    if (!binary) return std::nullopt;
    return fmt::format("{}", *binary);
}

std::optional<OpenSysTime::TimePoint> OpenSysTime::ParseLocal(std::string_view text, std::chrono::seconds localOffset) {
    if (text.empty()) return std::nullopt;
    int64_t binary = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    // The number must fill the whole text and fit 64 bits; a trailing space is enough to refuse
    // it.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    const std::optional<TimePoint> utc = FromBinary(binary);
    if (!utc) return std::nullopt;
    return *utc + std::chrono::duration_cast<Ticks>(localOffset);
}

}  // namespace shoal
