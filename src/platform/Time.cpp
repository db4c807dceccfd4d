/*
 * Keeps frame time and reads real time through a replaceable clock. BeginFrame advances the
 * counters that the getters return, while real time is the clock's reading less a stored origin.
 * Counters and clock sit in separate service slots, so the counters can be reset with the clock
 * kept.
 */
#include "platform/Time.h"

#include <ctime>

#include "platform/Services.h"

namespace shoal {
namespace {

// The real clock, unless a test or tool installs another.
IClock& InstalledClock() {
    static SystemClock systemClock;
    using Slot = Locator<IClock, ServiceTier::Platform>;
    // IClock is abstract, so the slot cannot fill itself; an empty one means the system clock.
    return Slot::has_value() ? Slot::value() : systemClock;
}

struct TimeState {
    double startMonotonic = InstalledClock().MonotonicSeconds();
    float delta = 0;
    double sinceStart = 0;
    int64_t frames = 0;
    int targetFrameRate = 60;
};

TimeState& T() {
    return Locator<TimeState, ServiceTier::Scene>::value();
}

}  // namespace

double SystemClock::MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point SystemClock::UtcNow() {
    return std::chrono::system_clock::now();
}

int64_t SystemClock::LocalOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Includes daylight saving time when it is in force.
    return local.tm_gmtoff;
}

float Time::DeltaTime() {
    return T().delta;
}
double Time::TimeSinceStart() {
    return T().sinceStart;
}
double Time::RealtimeSinceStartup() {
    return InstalledClock().MonotonicSeconds() - T().startMonotonic;
}
int64_t Time::FrameCount() {
    return T().frames;
}
std::chrono::system_clock::time_point Time::UtcNow() {
    return InstalledClock().UtcNow();
}
int64_t Time::LocalOffsetSeconds() {
    return InstalledClock().LocalOffsetSeconds();
}

std::chrono::system_clock::time_point Time::LocalNow() {
    // At 12:00 UTC with an offset of 7200 this reads 14:00; format it as UTC, or the offset is
    // applied twice.
    return UtcNow() + std::chrono::seconds(LocalOffsetSeconds());
}

int Time::TargetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}

void Time::SetClock(IClock* clock) {
    if (clock) {
        Locator<IClock, ServiceTier::Platform>::install(*clock);
    } else {
        Locator<IClock, ServiceTier::Platform>::reset();
    }
    // Clocks have unrelated origins, so real time restarts from the new clock's reading. Frame
    // counters carry on.
    T().startMonotonic = InstalledClock().MonotonicSeconds();
}

IClock& Time::Clock() {
    return InstalledClock();
}

void Time::BeginFrame(float dt) {
    T().delta = dt;
    T().sinceStart += dt;
    ++T().frames;
}

void Time::Reset() {
    // The next access makes a fresh state, its origin read from the clock then installed.
    Locator<TimeState, ServiceTier::Scene>::reset();
}

}  // namespace shoal
