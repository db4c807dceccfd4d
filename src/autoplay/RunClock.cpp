/*
 * Adds the elapsed game seconds to the run's start, held in whole milliseconds, to get a time
 * point; the real system clock is read just for the two static starting values.
 */
#include "autoplay/RunClock.h"

namespace shoal {

int64_t RunClock::NowUtcMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t RunClock::SystemLocalOffset() {
    SystemClock system;
    return system.LocalOffsetSeconds();
}

std::chrono::system_clock::time_point RunClock::UtcNow() {
    using namespace std::chrono;
    const auto start = system_clock::time_point(duration_cast<system_clock::duration>(milliseconds(_startUtcMillis)));
    return start + duration_cast<system_clock::duration>(duration<double>(_elapsed));
}

}  // namespace shoal
