#include "platform/Time.h"

#include <ctime>

namespace shoal {
namespace {

SystemClock g_systemClock;

struct TimeState {
    IClock* clock = &g_systemClock;
    double startMonotonic = g_systemClock.MonotonicSeconds();
    float delta = 0;
    double sinceStart = 0;
    int64_t frames = 0;
    int targetFrameRate = 60;
};

TimeState g_time;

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
    return local.tm_gmtoff;
}

float Time::DeltaTime() {
    return g_time.delta;
}
double Time::TimeSinceStart() {
    return g_time.sinceStart;
}
double Time::RealtimeSinceStartup() {
    return g_time.clock->MonotonicSeconds() - g_time.startMonotonic;
}
int64_t Time::FrameCount() {
    return g_time.frames;
}
std::chrono::system_clock::time_point Time::UtcNow() {
    return g_time.clock->UtcNow();
}
int64_t Time::LocalOffsetSeconds() {
    return g_time.clock->LocalOffsetSeconds();
}

std::chrono::system_clock::time_point Time::LocalNow() {
    return UtcNow() + std::chrono::seconds(LocalOffsetSeconds());
}

int Time::TargetFrameRate() {
    return g_time.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    g_time.targetFrameRate = fps;
}

void Time::SetClock(IClock* clock) {
    g_time.clock = clock ? clock : &g_systemClock;
    g_time.startMonotonic = g_time.clock->MonotonicSeconds();
}

IClock& Time::Clock() {
    return *g_time.clock;
}

void Time::BeginFrame(float dt) {
    g_time.delta = dt;
    g_time.sinceStart += dt;
    ++g_time.frames;
}

void Time::Reset() {
    g_time.delta = 0;
    g_time.sinceStart = 0;
    g_time.frames = 0;
    g_time.targetFrameRate = 60;
    g_time.startMonotonic = g_time.clock->MonotonicSeconds();
}

}  // namespace shoal
