#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Routine.h"

namespace shoal {

class Component;

// Delayed calls, routines and continuations posted from other threads. All of them run on the
// game thread, in the frame's delayed-call phase, in the order they became due.
class Scheduler {
public:
    // Calls `call` once `seconds` of game time have passed (the next frame for 0).
    // With an owner the call is dropped when the owner is destroyed.
    static uint64_t After(double seconds, std::function<void()> call, const Component* owner = nullptr);
    static void Cancel(uint64_t id);

    // Starts a routine: it runs at once up to its first suspension.
    static RoutineId Start(Routine routine, const Component* owner = nullptr);
    static void Stop(RoutineId id);
    static bool IsRunning(RoutineId id);

    // Drops every call and routine of this owner.
    static void CancelOwner(const Component* owner);

    // Any thread: `call` runs on the game thread at the next delayed-call phase.
    static void Post(std::function<void()> call);

    // Engine side: the frame's delayed-call phase.
    static void Update(float dt, float unscaledDt);
    static void Reset();  // drops everything (tests, shutdown)
    static size_t PendingCount();
};

}  // namespace shoal
