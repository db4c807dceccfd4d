#pragma once

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"

namespace shoal::test {

// Puts the engine's run-wide state back to the start of a run.
inline void ResetEngine() {
    World::Reset();
    Scheduler::Reset();
    SceneManager::Reset();
    Engine::Reset();
    Input::Reset();
    Time::SetClock(nullptr);
    Time::Reset();
}

// Steps `frames` frames of the real frame function on a headless backend.
inline void StepFrames(HeadlessBackend& backend, int frames) {
    for (int i = 0; i < frames; ++i) Engine::Step(backend, true);
}

}  // namespace shoal::test
