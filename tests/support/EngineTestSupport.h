#pragma once

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"

namespace shoal::test {

// Puts every run-wide service back to the start of a run: the same reset the game runs at its end.
inline void ResetEngine() {
    Services::ResetAll();
}

// Steps `frames` frames of the real frame function on a headless backend.
inline void StepFrames(HeadlessBackend& backend, int frames) {
    for (int i = 0; i < frames; ++i) Engine::Step(backend, true);
}

}  // namespace shoal::test
