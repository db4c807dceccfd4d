#pragma once

#include <cstdint>
#include <functional>

namespace shoal {

class IBackend;
class IRenderer;

// What the game plugs into the frame. Each hook is one phase; the frame function alone decides
// when they run (see Engine::Step).
struct FrameHooks {
    std::function<void()> triggers;                          // 2: trigger contacts
    std::function<void(float dt)> simulation;                // 4: entity systems, then command playback
    std::function<void(float dt, float unscaledDt)> tweens;  // 5: after delayed calls
    std::function<void(IRenderer&)> draw;                    // 7: BeginFrame .. EndFrame
};

struct RunLimits {
    int64_t maxFrames = -1;        // < 0: until the backend asks to quit or Engine::Quit
    bool everyFrameDrawn = false;  // a window steps and draws frame by frame (screenshots)
};

class Engine {
public:
    static FrameHooks& Hooks();

    // One fixed 1/60 s game step; draws and presents when `draw` is true.
    static void Step(IBackend& backend, bool draw);

    // The loop: a window runs as many steps as real time asks (at most 4, then drops time) and
    // draws once after them; a headless backend steps and draws once per iteration.
    static int Run(IBackend& backend, const RunLimits& limits);

    static void Quit();
    static bool QuitRequested();
    static void Reset();  // hooks cleared, quit flag cleared (tests)
};

}  // namespace shoal
