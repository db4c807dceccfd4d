#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shoal {

// The analytics facade: what players do, as named events with a few parameters, handed to the
// installed analytics service (AnalyticsSlot) without waiting. Level starts, finishes and failures
// also go to the level-statistics service by level name. Without a service, only the log lines.
// Mission numbers in events are 1-based, except TrackUI's "lastMissionID". Game thread.
class GameEvents {
public:
    static void Init();
    // The driver's level start: the mission-started report.
    static void LevelStart();
    static int LevelStartsReported();

    // Mission started / completed or failed, by Mission + 1.
    static void TrackStartGame();
    static void TrackEndGame();
    // Completed for TrackEndGame: adventure; boss level with the boss eaten; gold level; else the
    // mission's condition (the installed check; none counts as not met).
    static bool LevelCompleted();
    static void SetMissionCheck(std::function<bool()> check);

    static void TrackDesignEvent(std::string_view group, std::string_view name);
    static void TrackDesignEvent(std::string_view name, float value);
    static void TrackCoinsSource(int amount, std::string_view itemType, std::string_view itemId);
    static void TrackGameUI(std::string_view buttonName, int mission);
    static void TrackUI(std::string_view buttonName);
    static void TrackPowerUp(std::string_view type, int level);
    static void TrackSkinUnlocked(int indexNumber, std::string_view trigger);
    static void TrackBonusGoalStarted(std::string_view missionType);
    static void TrackBonusGoalCompleted(std::string_view missionType);

    // The rewarded-ad offer: shown, clicked before the ad is requested, watched after a reward.
    static void TrackRvImpression(std::string_view location);
    static void TrackRvClicked(std::string_view location);
    static void TrackRvWatched(std::string_view location);

    // Level statistics under "L_" + (Mission + 1); finish and fail carry an empty text.
    static std::string LevelName();
    static void ReportLevelStart();
    static void ReportLevelFinish();
    static void ReportLevelFail();

    static void ResetForTests();
};

}  // namespace shoal
