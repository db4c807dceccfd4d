#pragma once

#include <cstdint>

#include "platform/FramePhases.h"

namespace shoal {

class IBackend;
class IRenderer;

struct RunLimits {
    int64_t maxFrames = -1;        // < 0: until the backend asks to quit or Engine::Quit
    bool everyFrameDrawn = false;  // a window steps and draws frame by frame (screenshots)
};

class Engine {
public:
    // The phases systems fill with their steps (see FramePhase).
    static FramePhases& Phases();
    static bool HasPhases();  // false after a reset, until the next use

    // One fixed 1/60 s game step; draws and presents when `draw` is true.
    static void Step(IBackend& backend, bool draw);

    // The loop: a window runs as many steps as real time asks (at most 4, then drops time) and
    // draws once after them; a headless backend steps and draws once per iteration.
    static int Run(IBackend& backend, const RunLimits& limits);

    static void Quit();
    static bool QuitRequested();
    static void Reset();  // phases emptied, quit flag cleared (tests)
};

}  // namespace shoal
