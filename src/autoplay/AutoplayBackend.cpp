/*
 * Wraps another backend and does a run's bookkeeping at the start of each frame. PumpEvents
 * advances the clock, times the previous frame, feeds the level log, checks the stop conditions,
 * then settles the input and records it. A replay is read before the level log is fed, because the
 * recorded frame time has to replace the measured one.
 */
#include "autoplay/AutoplayBackend.h"

#include <fmt/format.h>

#include "flow/GameBase.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace shoal {

AutoplayBackend::AutoplayBackend(IBackend& inner, RunClock& clock, LevelLog& levels)
    : _inner(inner), _clock(clock), _levels(levels) {}

bool AutoplayBackend::PumpEvents() {
    const bool open = _inner.PumpEvents();
    ++_frame;
    _clock.SetFrame(_frame);

    // How long the frame before took: measured now, or as the recording measured it.
    const auto now = std::chrono::steady_clock::now();
    RecordedFrame frame;
    if (_frame > 1) {
        frame.previousFrameMicros = std::chrono::duration_cast<std::chrono::microseconds>(now - _lastStart).count();
    }
    _lastStart = now;
    bool replayed = false;
    if (_replay != nullptr && _replayProblem.empty()) {
        std::string error;
        if (_replay->Next(frame, error)) {
            replayed = true;
        } else {
            // An empty error means the recording simply ran out: when frame 101 finds nothing, the
            // message names frame 100. Once this text is set, the reader is not asked again.
            _replayProblem = error.empty() ? fmt::format("the recording ends at frame {}", _frame - 1) : error;
            Log::Warning(fmt::format("[autoplay] replay: {}", _replayProblem));
            Engine::Quit();
        }
    }

    _levels.OnFrameStart(frame.previousFrameMicros);
    // A limit of 0 quits on the first frame. The rest of this call still runs.
    if (_levelLimit >= 0 && _levels.Settled() >= _levelLimit) Engine::Quit();
    // The count restarts whenever the settled total changes: a change seen at frame 100 puts the
    // fault at frame 72101. Without a bot there is no such check.
    if (_levels.Settled() != _settledSeen) {
        _settledSeen = _levels.Settled();
        _settledAtFrame = _frame;
    } else if (_bot && !_faulted && _frame - _settledAtFrame > kStuckFrames) {
        Log::Warning(fmt::format("[autoplay] fault: no level settled in {} frames (shown: \"{}\", driver {})",
                                 kStuckFrames, Bot::ShownPanel(), DriverStateName(GameBase::State())));
        _faulted = true;
        Engine::Quit();
    }

    if (!replayed && _bot) {
        BotInput input = _bot->Decide();
        frame.stick = input.stick;
        frame.presses = std::move(input.presses);
    }
    if (replayed || _bot) {
        Input::SetStick(frame.stick);
        if (frame.back) Input::PressBack();
        for (const std::string& path : frame.presses) Input::PressButton(path);
    } else {
        frame.stick = Input::Stick();
        frame.back = Input::BackPressed();
    }
    if (_recorder != nullptr) _recorder->Write(frame);
    return open;
}

}  // namespace shoal
