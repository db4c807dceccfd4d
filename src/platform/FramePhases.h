#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shoal {

class IRenderer;

// The frame's phases that systems fill; the frame function (Engine::Step) alone decides when each
// runs. Input, the components' calls, scene loads, delayed calls and object removal are the
// engine's own and have no slots.
enum class FramePhase {
    Triggers,    // 2: trigger contacts
    Simulation,  // 4: entity systems, their events, then command playback
    Tweens,      // 5: after delayed calls and routines
    Draw,        // 7: the first step begins the frame; the engine ends and presents it
};

// What a step is given: the game step's time and, in the draw phase, the renderer.
struct FrameStep {
    float dt = 0;
    float unscaledDt = 0;
    IRenderer* renderer = nullptr;
};

// Usual places within a phase; steps of equal order run in the order they were added.
namespace StepOrder {
constexpr int First = -100;  // in Draw: the step that begins the frame (camera or backdrop)
constexpr int Normal = 0;
constexpr int Last = 100;  // in Draw: screen-space UI over the world
}  // namespace StepOrder

// Named steps of each phase, in order. A system adds its steps when it starts and removes them
// by name when it goes; adding a name a phase already has replaces that step in place.
class FramePhases {
public:
    using Fn = std::function<void(const FrameStep&)>;

    void Add(FramePhase phase, std::string name, int order, Fn fn);
    void Remove(FramePhase phase, std::string_view name);
    bool Has(FramePhase phase, std::string_view name) const;
    bool Empty(FramePhase phase) const { return Steps(phase).empty(); }
    // The steps' names in run order (the frame's own description, and tests).
    std::vector<std::string> Names(FramePhase phase) const;

    // Runs every step of `phase`; steps added or removed while it runs take effect next frame.
    void Run(FramePhase phase, const FrameStep& step);

private:
    struct Entry {
        std::string name;
        int order;
        Fn fn;
    };
    static constexpr int kPhases = 4;

    std::vector<Entry>& Steps(FramePhase phase) { return _steps[static_cast<int>(phase)]; }
    const std::vector<Entry>& Steps(FramePhase phase) const { return _steps[static_cast<int>(phase)]; }

    std::vector<Entry> _steps[kPhases];
    std::vector<Entry> _running;  // the copy a Run works through
};

}  // namespace shoal
