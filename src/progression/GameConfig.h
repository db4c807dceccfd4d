#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace shoal {

class IRemoteValues;

// The game's tuning values and A/B switches. The table is built in the game at every start
// (InitDefaults); the switches are read from the installed remote-configuration service each
// time they are asked for, with a built-in default whenever it has no usable value.
class GameConfig {
public:
    using Value = std::variant<int, double, std::string>;

    // Keys of the table.
    static constexpr std::string_view c_idle_coins_hour = "idle_coins_hour";
    static constexpr std::string_view c_power_price_b = "power_price_b";
    static constexpr std::string_view c_power_price_c = "power_price_c";
    static constexpr std::string_view c_power_value_a = "power_value_a";
    static constexpr std::string_view c_power_value_b = "power_value_b";
    static constexpr std::string_view c_power_value_c = "power_value_c";
    static constexpr std::string_view c_fish_price_a = "fish_price_a";
    static constexpr std::string_view c_fish_price_b = "fish_price_b";
    static constexpr std::string_view c_fish_price_c = "fish_price_c";
    static constexpr std::string_view c_fish_tank_a = "fish_tank_a";
    static constexpr std::string_view c_fish_tank_b = "fish_tank_b";
    static constexpr std::string_view c_fish_tank_c = "fish_tank_c";
    static constexpr std::string_view c_bonus_price_a = "bonus_price_a";
    static constexpr std::string_view c_bonus_price_b = "bonus_price_b";
    static constexpr std::string_view c_bonus_price_c = "bonus_price_c";
    static constexpr std::string_view c_bonus_value_a = "bonus_value_a";
    static constexpr std::string_view c_bonus_value_b = "bonus_value_b";
    static constexpr std::string_view c_bonus_value_c = "bonus_value_c";
    static constexpr std::string_view c_skin_price_a = "skin_price_a";
    static constexpr std::string_view c_skin_price_b = "skin_price_b";
    static constexpr std::string_view c_skin_price_c = "skin_price_c";
    static constexpr std::string_view c_levels_fish_a = "levels_fish_a";
    static constexpr std::string_view c_levels_fish_b = "levels_fish_b";
    static constexpr std::string_view c_levels_fish_c = "levels_fish_c";
    static constexpr std::string_view c_map_area = "map_area";
    static constexpr std::string_view c_health_drain = "health_drain";
    static constexpr std::string_view c_ads_for_life = "ads_for_life";
    static constexpr std::string_view c_missions = "missions";
    // Name of the text resource of the achievement list (it is not a table key).
    static constexpr std::string_view c_achievement = "achievement";

    // The built-in catalogue texts; "{}" until InitDefaults has run.
    static inline std::string c_missions_def = "{}";
    static inline std::string c_achievement_def = "{}";

    // Start-up: logs, then builds the table.
    static void Init();
    static void InitDefaults();

    // The table's value converted to the asked type when the key exists, else the default.
    // A real converted to an int is rounded to the nearest integer, halves to even.
    static bool BoolValue(std::string_view name, bool defaultValue = false);
    static int IntValue(std::string_view name, int defaultValue = 0);
    static float FloatValue(std::string_view name, float defaultValue = 0.0f);
    static double DoubleValue(std::string_view name, double defaultValue = 0.0);
    static std::string StringValue(std::string_view name, std::string_view defaultValue = {});
    // Raises an int value by `value` and keeps the result as the preference "OfflineNum".
    static void SetAddIntValue(std::string_view name, int value);

    // A/B switches.
    static bool ABMissionV2();
    static bool ABNoMapRevenue();
    static bool ABUpgradeSpawn();
    static int ABBonusAfter();
    static bool ABEndV2();
    static bool ABNewUnlock();
    static int ABGoldLevelNum();
    static bool ABGoldLevel() { return ABGoldLevelNum() > 0; }
    static int ABTrySkinPercent();
    static bool ABTrySkin() { return ABTrySkinPercent() > 0; }

    // The service the switches read; nullptr (the start) gives every switch its default.
    static void InstallRemote(IRemoteValues* remote);

    // Back to the state before Init (tests).
    static void ResetForTests();

private:
    static bool RemoteBool(std::string_view key, bool defaultValue);
    static int RemoteInt(std::string_view key, int defaultValue);
    static void ReportBadSwitch(std::string_view key, std::string_view text, std::string_view kind);

    struct State {
        std::map<std::string, Value, std::less<>> defaults;
        IRemoteValues* remote = nullptr;
        // Switch texts already reported as unusable: each bad value is logged once, not on every read.
        std::set<std::string, std::less<>> reportedSwitches;
    };
    static State& S();
};

}  // namespace shoal
