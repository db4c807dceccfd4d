#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"

namespace shoal {
namespace {

struct EngineState {
    FramePhases phases;
    bool quit = false;
    bool stepDraws = true;
};

EngineState& State() {
    return Locator<EngineState, ServiceTier::Scene>::value();
}

constexpr int kMaxStepsPerDraw = 4;

}  // namespace

FramePhases& Engine::Phases() {
    return State().phases;
}
bool Engine::HasPhases() {
    return Locator<EngineState, ServiceTier::Scene>::has_value();
}

// The frame. Game logic always steps at 60 Hz: the per-frame rules (boost decay, growth,
// the 100-frame progress bar) assume it.
void Engine::Step(IBackend& backend, bool draw) {
    // 1. Input and window events; time advances by the fixed step.
    EngineState& state = State();
    FramePhases& phases = state.phases;
    const bool drawing = draw && !phases.Empty(FramePhase::Draw);
    state.stepDraws = drawing;
    Input::BeginFrame();
    if (!backend.PumpEvents()) state.quit = true;
    Time::BeginFrame(Time::kFixedStep);
    FrameStep step{Time::DeltaTime(), Time::kFixedStep, nullptr};

    // 2. Trigger contacts (enter, stay, exit).
    phases.Run(FramePhase::Triggers, step);

    // 3. Components: first activation of new ones, then every-frame calls, in creation order.
    World& world = World::Current();
    world.RunStarts();
    world.RunUpdates();

    // 4. Simulation step: entity systems, their events, then the deferred entity commands.
    phases.Run(FramePhase::Simulation, step);

    // 5. Scene loads, delayed calls and routines, then tweens.
    SceneManager::Update();
    Scheduler::Update(step.dt, Time::kFixedStep);
    phases.Run(FramePhase::Tweens, step);

    // 6. After-frame calls.
    world.RunLateUpdates();

    // 7. Draw (the headless backend records instead): the first step begins the frame.
    if (drawing) {
        step.renderer = &backend.Renderer();
        phases.Run(FramePhase::Draw, step);
        step.renderer->EndFrame();
        backend.Present();
    }

    // 8. Destroyed objects are removed.
    world.RemoveDestroyed();
    state.stepDraws = true;
}

bool Engine::StepDraws() {
    return !Locator<EngineState, ServiceTier::Scene>::has_value() || State().stepDraws;
}

int Engine::Run(IBackend& backend, const RunLimits& limits) {
    const auto done = [&] { return State().quit || (limits.maxFrames >= 0 && Time::FrameCount() >= limits.maxFrames); };
    if (!backend.RealTime() || limits.everyFrameDrawn) {
        const int64_t every = limits.everyFrameDrawn ? 1 : std::max(1, limits.drawEvery);
        for (int64_t i = 0; !done(); ++i) Step(backend, i % every == 0);
        return 0;
    }
    IClock& clock = Time::Clock();
    double last = clock.MonotonicSeconds();
    double owed = Time::kFixedStep;  // the first frame steps once
    while (!done()) {
        const double now = clock.MonotonicSeconds();
        owed += now - last;
        last = now;
        int steps = static_cast<int>(owed / Time::kFixedStep);
        if (steps > kMaxStepsPerDraw) {
            steps = kMaxStepsPerDraw;
            owed = steps * Time::kFixedStep;  // too far behind: drop the rest
        }
        if (steps == 0) {
            // Vsync normally paces us; without it, sleep until the next step is due.
            std::this_thread::sleep_for(std::chrono::duration<double>(Time::kFixedStep - owed));
            continue;
        }
        for (int i = 0; i < steps && !done(); ++i) {
            owed -= Time::kFixedStep;
            Step(backend, i == steps - 1);
        }
    }
    return 0;
}

void Engine::Quit() {
    State().quit = true;
}
bool Engine::QuitRequested() {
    return State().quit;
}

void Engine::Reset() {
    Locator<EngineState, ServiceTier::Scene>::reset();
}

}  // namespace shoal
