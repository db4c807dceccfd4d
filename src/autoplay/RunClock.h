#pragma once

#include <chrono>
#include <cstdint>

#include "platform/Time.h"

namespace shoal {

// The wall clock of a run that must repeat: it starts at a given universal time and then moves
// with game time only, one fixed step per frame. Offline earnings, the stored start time and a
// level's seconds all read it, so a recorded run replays to the same values, and a headless run
// at many times real speed still sees a level last as long as it was played.
class RunClock final : public IClock {
public:
    RunClock(int64_t startUtcMillis, int64_t localOffsetSeconds)
        : _startUtcMillis(startUtcMillis), _localOffset(localOffsetSeconds) {}

    // The system's time now in whole milliseconds, and its local offset: where a new run starts.
    static int64_t NowUtcMillis();
    static int64_t SystemLocalOffset();

    double MonotonicSeconds() override { return kOrigin + _elapsed; }
    std::chrono::system_clock::time_point UtcNow() override;
    int64_t LocalOffsetSeconds() override { return _localOffset; }

    // The game time of the frame about to run (its frame number times the fixed step).
    void SetFrame(int64_t frame) { _elapsed = static_cast<double>(frame) * Time::kFixedStep; }

    int64_t StartUtcMillis() const { return _startUtcMillis; }

private:
    static constexpr double kOrigin = 1000.0;  // any origin: only differences are read
    int64_t _startUtcMillis;
    int64_t _localOffset;
    double _elapsed = 0;
};

}  // namespace shoal
