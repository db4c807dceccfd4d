#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace shoal {

using RoutineId = uint64_t;

// A game-thread coroutine: a timed rule such as "wait 1 s" or "check once per frame". It runs until its
// first suspension when started, and the scheduler resumes it in the frame's delayed-call phase.
//
//   Routine Load() {
//       auto op = SceneManager::LoadSceneAsync("game");
//       std::function<bool()> loaded = [op] { return op->isDone(); };
//       co_await WaitUntil(loaded);
//       co_await WaitSeconds(1);
//       ...
//   }
class Routine {
public:
    struct promise_type {
        enum class Wake { Now, Seconds, NextFrame, Predicate };
        Wake wake = Wake::Now;
        double seconds = 0;  // left to wait for Wake::Seconds
        bool unscaled = false;
        const std::function<bool()>* predicate = nullptr;  // owned by the routine's frame

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }

private:
    Handle _handle;
};

// Awaitables for routines.
struct WaitSeconds {
    double seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wake = Routine::promise_type::Wake::Seconds;
        h.promise().seconds = seconds;
        h.promise().unscaled = unscaled;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wake = Routine::promise_type::Wake::NextFrame; }
    void await_resume() const noexcept {}
};

// Checked once per frame, first in the frame after the suspension. The predicate must be a
// named local of the routine: g++ 12 destroys class-type temporaries of a co_await expression
// twice, so awaiters here hold nothing that needs destroying, and this one refuses temporaries.
//
//   std::function<bool()> loaded = [op] { return op->isDone(); };
//   co_await WaitUntil(loaded);
struct WaitUntil {
    explicit WaitUntil(std::function<bool()>& predicate) : predicate(&predicate) {}
    explicit WaitUntil(std::function<bool()>&&) = delete;
    const std::function<bool()>* predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wake = Routine::promise_type::Wake::Predicate;
        h.promise().predicate = predicate;
    }
    void await_resume() const noexcept {}
};

}  // namespace shoal
