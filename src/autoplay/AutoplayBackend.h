#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/Bot.h"
#include "autoplay/LevelLog.h"
#include "autoplay/Recording.h"
#include "autoplay/RunClock.h"
#include "platform/Backend.h"

namespace shoal {

// The headless backend with hands: at the start of each frame it moves the run's clock, gives the
// level log the frame before, and fills the frame's input from the bot or from a recording, writing
// it to a recording when asked. The input goes where a window's would (Input), nowhere else.
class AutoplayBackend final : public IBackend {
public:
    AutoplayBackend(IBackend& inner, RunClock& clock, LevelLog& levels);

    void UseBot(std::unique_ptr<Bot> bot) { _bot = std::move(bot); }
    void UseReplay(RecordingReader* replay) { _replay = replay; }
    void UseRecorder(RecordingWriter* recorder) { _recorder = recorder; }
    // The run stops once this many levels are settled (< 0: never).
    void SetLevelLimit(int64_t levels) { _levelLimit = levels; }

    const char* Name() const override { return _inner.Name(); }
    bool PumpEvents() override;
    IRenderer& Renderer() override { return _inner.Renderer(); }
    void Present() override { _inner.Present(); }
    bool RealTime() const override { return false; }

    // A recording that ran out or broke before the run ended (empty: none).
    const std::string& ReplayProblem() const { return _replayProblem; }
    // The bot got stuck: no level settled for kStuckFrames (logged as a fault).
    bool Faulted() const { return _faulted; }
    int64_t Frames() const { return _frame; }

    static constexpr int64_t kStuckFrames = 20 * 60 * 60;  // 20 minutes of game time

private:
    IBackend& _inner;
    RunClock& _clock;
    LevelLog& _levels;
    std::unique_ptr<Bot> _bot;
    RecordingReader* _replay = nullptr;
    RecordingWriter* _recorder = nullptr;
    int64_t _levelLimit = -1;
    int64_t _frame = 0;
    std::chrono::steady_clock::time_point _lastStart{};
    std::string _replayProblem;
    int _settledSeen = 0;
    int64_t _settledAtFrame = 0;
    bool _faulted = false;
};

}  // namespace shoal
