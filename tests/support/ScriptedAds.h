#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/SimulatedAdService.h"
#include "platform/scene/Scheduler.h"

namespace shoal::test {

// Rewarded ads whose readiness and results the test sets, offer by offer; a result arrives in the
// next delayed-call phase, as the real service's does.
class ScriptedAds : public SimulatedAdService {
public:
    bool ready = true;
    std::deque<AdResult> results;  // empty: Success
    std::vector<std::string> opened;

    bool IsReady(std::string_view) override { return ready; }
    void Open(std::string_view position, std::function<void(AdResult)> onClosed) override {
        opened.emplace_back(position);
        AdResult result = AdResult::Success;
        if (!results.empty()) {
            result = results.front();
            results.pop_front();
        }
        if (onClosed) Scheduler::After(0, [onClosed, result] { onClosed(result); });
    }
};

}  // namespace shoal::test
