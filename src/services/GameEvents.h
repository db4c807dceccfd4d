#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace shoal {

// One report as it goes to the analytics service: a name and its parameters.
struct AnalyticsEvent {
    using Value = std::variant<std::string, int, float>;
    std::string name;
    std::vector<std::pair<std::string, Value>> params;
};

// The analytics facade. Start-up, the level-start report and the reports of the upgrades and
// their rewarded-ad offer; the other events arrive with the analytics feature and keep this
// interface.
class GameEvents {
public:
    static void Init();
    static void LevelStart();
    static int LevelStartsReported();

    // "powerUpClick": an upgrade ("power", "fish", "bonus") reached `level`.
    static void TrackPowerUp(std::string_view type, int level);
    // A rewarded-ad offer at `location` became visible, was pressed, was watched to the end.
    static void TrackRvImpression(std::string_view location);
    static void TrackRvClicked(std::string_view location);
    static void TrackRvWatched(std::string_view location);

    // The latest reports handed over, oldest first (a bounded window, for tests and --dev).
    static const std::deque<AnalyticsEvent>& Reported();

    static void ResetForTests();
};

}  // namespace shoal
