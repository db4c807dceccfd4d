/*
 * Holds a table of named tuning values and answers typed reads from it, and separately answers A/B
 * switches from an optional remote service. InitDefaults fills the table, so a read made before it
 * returns the caller's default. Switch reads bypass the table and ask the service again on each
 * call, falling back to a built-in default when the answer is empty or unparsable. The table, the
 * service pointer and the record of reported texts share one State object reached through S(),
 * while the two catalogue texts are static members outside it.
 */
#include "progression/GameConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/Log.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/remote/IRemoteValues.h"
#include "platform/remote/RemoteSwitch.h"
#include "progression/CResources.h"
#include "progression/PrefKeys.h"
#include "progression/SettingsLog.h"

namespace shoal {
namespace {
// Registration happens as a side effect of initialising this constant, whose value is not read
// here.
[[maybe_unused]] const bool kGameConfigResetRegistered =
    Services::Register("GameConfig", &GameConfig::ResetForTests, ServiceTier::Game);
}  // namespace

namespace {

constexpr int kDefaultIdleCoinsHour = 100;

// Keys of the A/B switches as the remote service knows them.
constexpr std::string_view kMissionV2 = "gld";
constexpr std::string_view kNoMapRevenue = "no_map_rev";
constexpr std::string_view kUpgradeSpawn = "upgrade_spawn";
constexpr std::string_view kBonusAfter = "bonus_after";
constexpr std::string_view kEndV2 = "end_text";
constexpr std::string_view kNewUnlock = "new_unlock";
constexpr std::string_view kGoldLevel = "gold_level";
constexpr std::string_view kTrySkin = "try_skin";

// A missing resource does not stop start-up: the caller gets "{}", the same text the catalogue
// members hold before InitDefaults.
std::string LoadTextResource(std::string_view name) {
    const auto text = CResources::LoadText(name);
    if (text) return std::string(*text);
    Log::Warning(fmt::format("[settings] text resource \"{}\" is missing; using an empty catalogue", name));
    return "{}";
}

std::optional<double> ParseReal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "1.5" parses, while "1.5x" stops before the end and counts
    // as no value.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void GameConfig::Init() {
    Log::Message(SettingsLog::Init);
    InitDefaults();
}

void GameConfig::InitDefaults() {
    // Only the table is emptied, so a remote service installed before Init stays in place.
    S().defaults.clear();
    // The idle rate is the one entry that outlives a run: SetAddIntValue saves it under this
    // preference, and 100 applies until something is stored.
    const int idleCoinsHour = PlayerPrefs::GetInt(PrefKeys::OfflineNum, kDefaultIdleCoinsHour);
    // Must come before the table is filled, because the missions entry is a copy of this text.
    c_missions_def = LoadTextResource(c_missions);
    c_achievement_def = LoadTextResource(c_achievement);
    Log::Message(fmt::format("成就配置:{}", c_achievement_def));

    // The literal's type picks the variant alternative: 120 is kept as an int and 0.0 as a double.
    // SetAddIntValue changes int entries only, so writing 100.0 for 100 would make an entry refuse
    // it.
    const auto set = [](std::string_view key, Value value) { S().defaults.insert_or_assign(std::string(key), value); };
    set(c_idle_coins_hour, idleCoinsHour);
    set(c_power_price_b, 2.35);
    set(c_power_price_c, 6.57);
    set(c_power_value_a, 120);
    set(c_power_value_b, 1.21);
    set(c_power_value_c, 1.42);
    set(c_fish_price_a, 0.0);
    set(c_fish_price_b, 2.4);
    set(c_fish_price_c, 5.9);
    set(c_fish_tank_a, 1000.0);
    set(c_fish_tank_b, 1.9);
    set(c_fish_tank_c, 3.14);
    set(c_bonus_price_a, 0.0);
    set(c_bonus_price_b, 2.3);
    set(c_bonus_price_c, 5.15);
    set(c_bonus_value_a, 100);
    set(c_bonus_value_b, 1.23);
    set(c_bonus_value_c, 3.14);
    set(c_skin_price_a, 1500);
    set(c_skin_price_b, 2.0);
    set(c_skin_price_c, 1500);
    set(c_levels_fish_a, 600);
    set(c_levels_fish_b, 0.62);
    set(c_levels_fish_c, 7);
    set(c_map_area, 500);
    set(c_health_drain, 0.25);
    set(c_ads_for_life, 0);
    set(c_missions, c_missions_def);
}

bool GameConfig::BoolValue(std::string_view name, bool defaultValue) {
    const auto it = S().defaults.find(name);
    if (it == S().defaults.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i != 0;
    // Any non-zero real counts as true, so 0.25 gives true here although IntValue rounds it to 0.
    if (const double* d = std::get_if<double>(&it->second)) return *d != 0.0;
    return RemoteSwitch::ParseBool(std::get<std::string>(it->second)).value_or(defaultValue);
}

int GameConfig::IntValue(std::string_view name, int defaultValue) {
    const auto it = S().defaults.find(name);
    if (it == S().defaults.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const double* d = std::get_if<double>(&it->second)) return RoundToInt(*d);
    // A text that is not an integer gives the caller's default, just as a missing key does.
    return RemoteSwitch::ParseInt(std::get<std::string>(it->second)).value_or(defaultValue);
}

double GameConfig::DoubleValue(std::string_view name, double defaultValue) {
    const auto it = S().defaults.find(name);
    if (it == S().defaults.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const double* d = std::get_if<double>(&it->second)) return *d;
    return ParseReal(std::get<std::string>(it->second)).value_or(defaultValue);
}

float GameConfig::FloatValue(std::string_view name, float defaultValue) {
    // Goes through the double conversion and narrows last, so 2.35 becomes the nearest float.
    return static_cast<float>(DoubleValue(name, defaultValue));
}

std::string GameConfig::StringValue(std::string_view name, std::string_view defaultValue) {
    const auto it = S().defaults.find(name);
    if (it == S().defaults.end()) return std::string(defaultValue);
    if (const int* i = std::get_if<int>(&it->second)) return fmt::format("{}", *i);
    if (const double* d = std::get_if<double>(&it->second)) return fmt::format("{}", *d);
    return std::get<std::string>(it->second);
}

void GameConfig::SetAddIntValue(std::string_view name, int value) {
    const auto it = S().defaults.find(name);
    // An unknown key is ignored without a log line; no entry is created and the preference is not
    // written.
    if (it == S().defaults.end()) return;
    int* current = std::get_if<int>(&it->second);
    if (!current) {
        Log::Warning(fmt::format("[settings] SetAddIntValue: \"{}\" is not an int; left unchanged", name));
        return;
    }
    // Saturate rather than wrap: the rate only ever grows by small steps.
    const int64_t sum = static_cast<int64_t>(*current) + value;
    *current =
        static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Saved at once, so the next InitDefaults starts from the raised value rather than from 100.
    PlayerPrefs::SetInt(PrefKeys::OfflineNum, *current);
}

bool GameConfig::ABMissionV2() {
    return RemoteBool(kMissionV2, false);
}
bool GameConfig::ABNoMapRevenue() {
    return RemoteBool(kNoMapRevenue, false);
}
bool GameConfig::ABUpgradeSpawn() {
    return RemoteBool(kUpgradeSpawn, false);
}
int GameConfig::ABBonusAfter() {
    return RemoteInt(kBonusAfter, 12);
}
bool GameConfig::ABEndV2() {
    return RemoteBool(kEndV2, false);
}
bool GameConfig::ABNewUnlock() {
    return RemoteBool(kNewUnlock, false);
}
// The default of 0 also keeps ABGoldLevel() off, since that asks for a number above zero.
int GameConfig::ABGoldLevelNum() {
    return RemoteInt(kGoldLevel, 0);
}
int GameConfig::ABTrySkinPercent() {
    return RemoteInt(kTrySkin, 0);
}

void GameConfig::InstallRemote(IRemoteValues* remote) {
    // Only the pointer is kept and nothing here deletes it, so the service must outlive every
    // switch read or be replaced with nullptr first.
    S().remote = remote;
}

bool GameConfig::RemoteBool(std::string_view key, bool defaultValue) {
    if (!S().remote) return defaultValue;
    const std::string text = S().remote->Value(key);
    // An empty answer means the service has no value for the key, which is normal and therefore
    // not reported.
    if (text.empty()) return defaultValue;
    const std::optional<bool> value = RemoteSwitch::ParseBool(text);
    if (!value) ReportBadSwitch(key, text, "bool");
    return value.value_or(defaultValue);
}

int GameConfig::RemoteInt(std::string_view key, int defaultValue) {
    if (!S().remote) return defaultValue;
    const std::string text = S().remote->Value(key);
    if (text.empty()) return defaultValue;
    const std::optional<int> value = RemoteSwitch::ParseInt(text);
    if (!value) ReportBadSwitch(key, text, "decimal integer");
    // The parsed number is returned without a range check, so callers see whatever integer the
    // service sent.
    return value.value_or(defaultValue);
}

void GameConfig::ReportBadSwitch(std::string_view key, std::string_view text, std::string_view kind) {
    // The id joins key and text, so a switch that changes from one bad text to another is logged
    // once for each.
    std::string id = fmt::format("{}={}", key, text);
    if (S().reportedSwitches.contains(id)) return;
    S().reportedSwitches.insert(std::move(id));
    Log::Warning(fmt::format("[settings] remote switch \"{}\": \"{}\" is not a {}; using the default", key,
                             SettingsLog::Excerpt(text), kind));
}

GameConfig::State& GameConfig::S() {
    return Locator<State>::value();
}

void GameConfig::ResetForTests() {
    // Dropping the state clears the table, the service pointer and the reported texts together;
    // the catalogue texts live outside it and are put back by hand.
    Locator<State>::reset();
    c_missions_def = "{}";
    c_achievement_def = "{}";
}

}  // namespace shoal
