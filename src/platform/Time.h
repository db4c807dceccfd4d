#pragma once

#include <chrono>
#include <cstdint>

namespace shoal {

// The source of wall-clock readings. The engine uses the system one; tests install a fake and move it.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds of real time on a monotonic clock (any origin).
    virtual double MonotonicSeconds() = 0;
    // Universal time now.
    virtual std::chrono::system_clock::time_point UtcNow() = 0;
    // Offset of local time from universal time now, in seconds (east positive).
    virtual int64_t LocalOffsetSeconds() = 0;
};

class SystemClock final : public IClock {
public:
    double MonotonicSeconds() override;
    std::chrono::system_clock::time_point UtcNow() override;
    int64_t LocalOffsetSeconds() override;
};

// A clock that only moves when told to.
class ManualClock final : public IClock {
public:
    double MonotonicSeconds() override { return monotonic; }
    std::chrono::system_clock::time_point UtcNow() override { return utc; }
    int64_t LocalOffsetSeconds() override { return localOffsetSeconds; }

    void Advance(double seconds) {
        monotonic += seconds;
        utc += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    }

    double monotonic = 0;
    std::chrono::system_clock::time_point utc{};
    int64_t localOffsetSeconds = 0;
};

// Game time. The frame function advances it by a fixed step; everything else only reads it.
class Time {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Seconds the current frame stands for (the fixed step; 0 while the game is frozen by a test).
    static float DeltaTime();
    // Game seconds since the engine started (sum of the frames' delta times).
    static double TimeSinceStart();
    // Real seconds since the engine started, from the clock.
    static double RealtimeSinceStartup();
    // Frames stepped so far.
    static int64_t FrameCount();
    // Universal time, and local time as a universal time point shifted by the local offset.
    static std::chrono::system_clock::time_point UtcNow();
    static std::chrono::system_clock::time_point LocalNow();
    static int64_t LocalOffsetSeconds();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Engine side.
    static void SetClock(IClock* clock);  // nullptr restores the system clock
    static IClock& Clock();
    static void BeginFrame(float dt);
    static void Reset();  // back to the start state, clock kept (tests)
};

}  // namespace shoal
