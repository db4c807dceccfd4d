#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "platform/Services.h"

namespace shoal {

// A report's parameter: a text, a 32-bit integer or a 32-bit float under a name. Texts are
// viewed, not kept: a service copies what it needs before the call returns, so a report costs
// the caller no allocation.
using AnalyticsValue = std::variant<int32_t, float, std::string_view>;
struct AnalyticsParam {
    std::string_view name;
    AnalyticsValue value;
};
// Parameters in the order the game gives them: LogEvent("rvClicked", {{"location", at}, {"adReady", 1}}).
using AnalyticsParams = std::initializer_list<AnalyticsParam>;

// What the game needs of the publishers' analytics and level-statistics services. Every call
// hands the report over and returns at once; nothing comes back that the game uses. Game thread.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // A custom event, with or without parameters.
    virtual void LogEvent(std::string_view name, AnalyticsParams params) = 0;
    // Mission progress, by 1-based mission number.
    virtual void MissionStarted(int mission, AnalyticsParams params) = 0;
    virtual void MissionCompleted(int mission, AnalyticsParams params) = 0;
    virtual void MissionFailed(int mission, AnalyticsParams params) = 0;
    // Level statistics, by level name ("L_3").
    virtual void StartLevel(std::string_view level) = 0;
    virtual void FinishLevel(std::string_view level, std::string_view text) = 0;
    virtual void FailLevel(std::string_view level, std::string_view text) = 0;
    // The analytics publisher's own rewarded-ad readiness.
    virtual bool RewardedAdReady() const = 0;
};

// Installed at start-up; empty in tests that do not install one (reports then only log).
using AnalyticsSlot = Locator<IAnalytics, ServiceTier::Platform>;

}  // namespace shoal
