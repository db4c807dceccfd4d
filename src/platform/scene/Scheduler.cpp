/*
 * Runs posted functions, then delayed calls, then waiting routines, in each Update. Cancel, Stop
 * and CancelOwner only empty a slot, because they may be called from work that Update is stepping
 * through by index; Update sweeps the empty slots after each pass. The mutex guards the posted
 * list alone, so everything but Post belongs on the game thread.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kSchedulerResetRegistered =
    Services::Register("Scheduler", &Scheduler::Reset, ServiceTier::Scene);
}  // namespace

namespace {

struct DelayedCall {
    uint64_t id;
    double dueIn;  // seconds of game time left
    const Component* owner;
    std::function<void()> call;
};

struct RunningRoutine {
    RoutineId id;
    Routine::Handle handle;
    const Component* owner;
};

struct SchedulerState {
    std::vector<DelayedCall> calls;
    std::vector<RunningRoutine> routines;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> draining;
    uint64_t lastId = 0;
    // The routine being resumed: stopping it from its own code must wait until it suspends.
    Routine::Handle resuming{};
    bool resumingStopped = false;

    // Routines still waiting when the run ends are freed with their frames.
    ~SchedulerState() {
        for (auto& r : routines) {
            if (r.handle) r.handle.destroy();
        }
    }
};

SchedulerState& schedulerState() {
    static SchedulerState s;
    return s;
}

// Runs the routine up to its next suspension; true when it finished.
bool Resume(Routine::Handle h) {
    // Drops the wake condition of the last suspension; if the next one sets none, the routine
    // wakes on the next pass.
    h.promise().wake = Routine::promise_type::Wake::Now;
    h.resume();
    return h.done();
}

}  // namespace

uint64_t Scheduler::After(double seconds, std::function<void()> call, const Component* owner) {
    SchedulerState& s = schedulerState();
    const uint64_t id = ++s.lastId;
    s.calls.push_back({id, seconds, owner, std::move(call)});
    return id;
}

void Scheduler::Cancel(uint64_t id) {
    for (auto& c : schedulerState().calls) {
        if (c.id == id) c.call = nullptr;
    }
}

RoutineId Scheduler::Start(Routine routine, const Component* owner) {
    SchedulerState& s = schedulerState();
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = ++s.lastId;
    // A routine that finishes in its first run never takes a slot: its id is still returned, but
    // IsRunning is false for it.
    if (Resume(h)) {
        h.destroy();
        return id;
    }
    s.routines.push_back({id, h, owner});
    return id;
}

namespace {

// Clearing the handle makes IsRunning false at once and a second stop do nothing, even while the
// frame is kept until the routine suspends.
void StopRoutine(SchedulerState& s, RunningRoutine& r) {
    if (!r.handle) return;
    if (r.handle == s.resuming) {
        s.resumingStopped = true;
    } else {
        r.handle.destroy();
    }
    r.handle = {};
}

}  // namespace

void Scheduler::Stop(RoutineId id) {
    SchedulerState& s = schedulerState();
    for (auto& r : s.routines) {
        if (r.id == id) StopRoutine(s, r);
    }
}

bool Scheduler::IsRunning(RoutineId id) {
    for (const auto& r : schedulerState().routines) {
        if (r.id == id && r.handle) return true;
    }
    return false;
}

void Scheduler::CancelOwner(const Component* owner) {
    // Work without an owner is stored with null, so matching null would drop all of it.
    if (!owner) return;
    SchedulerState& s = schedulerState();
    for (auto& c : s.calls) {
        if (c.owner == owner) c.call = nullptr;
    }
    for (auto& r : s.routines) {
        if (r.owner == owner) StopRoutine(s, r);
    }
}

void Scheduler::Post(std::function<void()> call) {
    SchedulerState& s = schedulerState();
    std::lock_guard lock(s.postedMutex);
    s.posted.push_back(std::move(call));
}

void Scheduler::Update(float dt, float unscaledDt) {
    SchedulerState& s = schedulerState();

    {
        std::lock_guard lock(s.postedMutex);
        // Only the swap holds the lock: a posted function may itself call Post, which would
        // deadlock on a held std::mutex. What it posts waits for the next Update.
        s.draining.swap(s.posted);
    }
    for (auto& call : s.draining) call();
    s.draining.clear();

    // Delayed calls: only those present now; calls added by a call wait for the next frame.
    const size_t callCount = s.calls.size();
    // With dt 0.02, a call due in 0.05 goes to 0.03, 0.01, then -0.01 and runs in the third
    // Update. Calls due in the same frame run in the order they were queued.
    for (size_t i = 0; i < callCount; ++i) {
        s.calls[i].dueIn -= dt;
    }
    for (size_t i = 0; i < callCount; ++i) {
        if (s.calls[i].call && s.calls[i].dueIn <= 1e-9) {
            // Moved out because the call may queue another and reallocate the vector, which would
            // relocate the function while it runs.
            auto call = std::move(s.calls[i].call);
            s.calls[i].call = nullptr;
            call();
        }
    }
    std::erase_if(s.calls, [](const DelayedCall& c) { return !c.call; });

    const size_t routineCount = s.routines.size();
    for (size_t i = 0; i < routineCount; ++i) {
        Routine::Handle h = s.routines[i].handle;
        if (!h) continue;
        auto& p = h.promise();
        bool wake = false;
        switch (p.wake) {
            case Routine::promise_type::Wake::Now:
            case Routine::promise_type::Wake::NextFrame: wake = true; break;
            case Routine::promise_type::Wake::Seconds:
                p.seconds -= p.unscaled ? unscaledDt : dt;
                wake = p.seconds <= 1e-9;
                break;
            case Routine::promise_type::Wake::Predicate:
                // A missing or empty predicate counts as met, so the routine does not wait on it
                // forever.
                wake = !p.predicate || !*p.predicate || (*p.predicate)();
                break;
        }
        if (!wake) continue;
        s.resuming = h;
        s.resumingStopped = false;
        const bool finished = Resume(h);
        s.resuming = {};
        // Tested before finished: a routine can stop itself and then run to its end, which makes
        // both true, and its frame must be destroyed only once.
        if (s.resumingStopped) {
            h.destroy();  // stopped by its own code; its slot is already cleared
        } else if (finished) {
            h.destroy();
            s.routines[i].handle = {};
        }
    }
    std::erase_if(s.routines, [](const RunningRoutine& r) { return !r.handle; });
}

// lastId keeps counting, so an id handed out before the reset cannot match later work.
void Scheduler::Reset() {
    SchedulerState& s = schedulerState();
    for (auto& r : s.routines) {
        if (r.handle) r.handle.destroy();
    }
    s.routines.clear();
    s.calls.clear();
    std::lock_guard lock(s.postedMutex);
    s.posted.clear();
}

// Cancelled entries still count until Update sweeps them.
size_t Scheduler::PendingCount() {
    SchedulerState& s = schedulerState();
    std::lock_guard lock(s.postedMutex);
    return s.calls.size() + s.routines.size() + s.posted.size();
}

}  // namespace shoal
