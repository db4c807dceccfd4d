#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "missions/AchievementJson.h"
#include "missions/MissionJson.h"
#include "missions/condition/Parser.h"

namespace shoal {

// The achievement kinds in display order.
using AchievementKinds = std::vector<AchievementJson>;

// The game-wide mission service: the catalogue and the mission of the current level, the
// per-level counters, and the check of a goal against them and the game's values.
class GameMissions {
public:
    static constexpr std::string_view KeyFish = "fish";
    static constexpr std::string_view KeyGold = "gold";
    static constexpr std::string_view KeyPower = "power";
    static constexpr std::string_view KeyPuffer = "puffer";
    static constexpr std::string_view KeyCresc = "cresc";
    static constexpr std::string_view KeyEel = "eel";
    static constexpr std::string_view KeyFlounder = "flounder";
    static constexpr std::string_view KeyCoins = "coins";
    static constexpr std::string_view KeyCombo = "combo";
    static constexpr std::string_view KeyLevelCoins = "levelcoins";
    static constexpr std::string_view KeySharks = "sharks";
    static constexpr std::string_view KeyDistance = "distance";

    // The counters zeroed at every level start, in that order.
    static constexpr std::array<std::string_view, 8> LevelCounters = {KeyFish,  KeyPower, KeyGold,   KeyPuffer,
                                                                      KeyCresc, KeyEel,   KeySharks, KeyFlounder};
    // Raised when the player's shark touches a roaming creature; only emptied at a level start.
    static constexpr std::array<std::string_view, 7> CreatureCounters = {"buterfly", "manta", "orca", "stingray",
                                                                         "turtle",   "whale", "jelly"};
    // The game's values written after the counters before every check, in that order.
    static constexpr std::array<std::string_view, 13> GameVariables = {
        KeyDistance, KeyLevelCoins, KeyCoins, KeyCombo, KeySharks, "radius", "notshark",
        "theme",     "themedark",   "time",   "ufish",  "upower",  "ubonus"};

    // ---- Start-up and levels ----
    // Loads the catalogue and prepares the record of generated missions (once, at start-up).
    static void Init();
    static bool Initialised() { return S().initialised; }
    // Level start: the counters back to their start values.
    static void StartLevel();
    // Empties the counters, then zeroes LevelCounters.
    static void ResetAllValues();

    // ---- Counters ----
    static void IncValue(std::string_view key, int value);
    static void SetValue(std::string_view key, int value);
    static int GetValue(std::string_view key);  // 0 when absent
    static void AddValue(std::string_view key, int amount) { IncValue(key, amount); }
    static int Value(std::string_view key) { return GetValue(key); }
    // Empties the counters (absent counters read 0).
    static void ResetValues();
    static const std::map<std::string, int, std::less<>>& Values() { return S().values; }

    // ---- The current mission ----
    // The current level's mission: its catalogue entry, or the shared generated record (rewritten
    // on every read for a level beyond the catalogue, so a kept reference changes with the level).
    static const MissionJson& Mission();
    // Whether the current mission's goal is met.
    static bool Check();
    // Whether `condition` holds now. A text that does not parse is logged once and counts as not met.
    static bool Check(std::string_view condition);
    // The variable's value now, rounded half to even and saturated to the int range.
    static int GetParserValue(std::string_view expValue);
    // The player shark's distance from the world origin, for "radius"; none installed reads 0.
    static void SetRadiusSource(std::function<double()> source);

    // ---- Catalogues ----
    static const MissionsJson& Data() { return S().data; }
    // The built-in catalogue, or the configured one when its version is strictly greater.
    static MissionsJson GetLatestVersion();
    static MissionsJson GetLatestVersion(std::string_view builtIn, std::string_view configured);
    // One catalogue text each; nothing when it is not a JSON object.
    static std::optional<MissionsJson> GetMission(std::string_view data);
    static std::optional<AchievementsJson> GetAchievement(std::string_view data);
    // Fish name ids to names (10 "fish", 11 "eel", 12 "puffer", 13 "cresc", 14 "flounder").
    static const std::map<int, std::string>& DicFishConvert();
    // The built-in achievement kinds, read once.
    static const AchievementKinds& AchievementJson();

    // Back to the state before Init (Services::ResetAll runs it too).
    static void ResetForTests();

private:
    struct State {
        std::map<std::string, int, std::less<>> values;
        Parser parser;
        MissionsJson data;
        MissionJson baseMission;
        std::optional<std::map<int, std::string>> dicFishConvert;
        std::optional<AchievementKinds> achievementJson;
        std::function<double()> radiusSource;
        // Goals already reported as not parsing: (mission id, text).
        std::set<std::pair<std::string, std::string>, std::less<>> reportedConditions;
        bool initialised = false;
    };
    static State& S();
    static void WriteVariables();
    static bool Evaluate(std::string_view condition, std::string_view missionId);
};

}  // namespace shoal
