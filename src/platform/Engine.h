#pragma once

#include <cstdint>

#include "platform/FramePhases.h"

namespace shoal {

class IBackend;
class IRenderer;

struct RunLimits {
    int64_t maxFrames = -1;        // < 0: until the backend asks to quit or Engine::Quit
    bool everyFrameDrawn = false;  // a window steps and draws frame by frame (screenshots)
    // A headless backend draws one step in this many (and the first): as a window that draws once after
    // several steps would. Nothing the game decides may depend on a step being drawn.
    int drawEvery = 1;
};

class Engine {
public:
    // The phases systems fill with their steps (see FramePhase).
    static FramePhases& Phases();
    static bool HasPhases();  // false after a reset, until the next use

    // One fixed 1/60 s game step; draws and presents when `draw` is true.
    static void Step(IBackend& backend, bool draw);
    // Whether the step running now ends with a draw (true outside a step): work done only for the
    // picture (culling, sorting) can wait for a step that draws.
    static bool StepDraws();

    // The loop: a window runs as many steps as real time asks (at most 4, then drops time) and
    // draws once after them; a headless backend steps as fast as it can and draws every
    // `drawEvery` steps.
    static int Run(IBackend& backend, const RunLimits& limits);

    static void Quit();
    static bool QuitRequested();
    static void Reset();  // phases emptied, quit flag cleared (tests)
};

}  // namespace shoal
