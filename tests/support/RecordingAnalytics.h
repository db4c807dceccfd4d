/*
 * Stands in for the analytics service and keeps custom events in call order as owned copies, so a
 * test can read them after the caller's string views have expired. Mission and level reports are
 * dropped, and a rewarded ad is never reported as ready.
 */
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/analytics/IAnalytics.h"

namespace shoal::test {

// One report as a test reads it back: its name and its parameters, copied.
struct AnalyticsEvent {
    using Value = std::variant<std::string, int, float>;
    std::string name;
    std::vector<std::pair<std::string, Value>> params;
};

// An analytics service that keeps every custom event it is given.
class RecordingAnalytics final : public IAnalytics {
public:
    std::vector<AnalyticsEvent> events;

    void LogEvent(std::string_view name, AnalyticsParams params) override {
        AnalyticsEvent e{std::string(name), {}};
        for (const AnalyticsParam& p : params) {
            // Starts as an empty string, the variant's first alternative, so a parameter of a type
            // not matched below is recorded as empty text. The types stay distinct: an int 1 does
            // not compare equal to a float 1.
            AnalyticsEvent::Value v;
            if (const auto* i = std::get_if<int32_t>(&p.value)) v = static_cast<int>(*i);
            if (const auto* f = std::get_if<float>(&p.value)) v = *f;
            if (const auto* s = std::get_if<std::string_view>(&p.value)) v = std::string(*s);
            e.params.emplace_back(std::string(p.name), std::move(v));
        }
        events.push_back(std::move(e));
    }
    void MissionStarted(int, AnalyticsParams) override {}
    void MissionCompleted(int, AnalyticsParams) override {}
    void MissionFailed(int, AnalyticsParams) override {}
    void StartLevel(std::string_view) override {}
    void FinishLevel(std::string_view, std::string_view) override {}
    void FailLevel(std::string_view, std::string_view) override {}
    bool RewardedAdReady() const override { return false; }
};

}  // namespace shoal::test
