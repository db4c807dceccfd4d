#include "platform/FramePhases.h"

#include <algorithm>

namespace shoal {

void FramePhases::Add(FramePhase phase, std::string name, int order, Fn fn) {
    auto& steps = Steps(phase);
    const auto same = std::find_if(steps.begin(), steps.end(), [&](const Entry& e) { return e.name == name; });
    if (same != steps.end() && same->order == order) {
        same->fn = std::move(fn);
        return;
    }
    if (same != steps.end()) steps.erase(same);
    const auto after =
        std::upper_bound(steps.begin(), steps.end(), order, [](int o, const Entry& e) { return o < e.order; });
    steps.insert(after, Entry{std::move(name), order, std::move(fn)});
}

void FramePhases::Remove(FramePhase phase, std::string_view name) {
    auto& steps = Steps(phase);
    std::erase_if(steps, [&](const Entry& e) { return e.name == name; });
}

bool FramePhases::Has(FramePhase phase, std::string_view name) const {
    const auto& steps = Steps(phase);
    return std::any_of(steps.begin(), steps.end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> FramePhases::Names(FramePhase phase) const {
    std::vector<std::string> names;
    for (const Entry& e : Steps(phase)) names.push_back(e.name);
    return names;
}

void FramePhases::Run(FramePhase phase, const FrameStep& step) {
    // A step may add or remove steps (a scene loading, a system stopping): work on a copy so the
    // list it changes is not the one being walked.
    std::vector<Entry> running;
    running.swap(_running);
    running.assign(Steps(phase).begin(), Steps(phase).end());
    for (const Entry& e : running) e.fn(step);
    running.clear();
    _running.swap(running);
}

}  // namespace shoal
