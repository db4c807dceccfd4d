/*
 * Keeps the mission state of the running game and decides whether a goal is met. Init loads the
 * catalogue, level code then raises counters by name, and each check copies those counters and the
 * live game values into the parser's variables before it parses and evaluates the goal text.
 * Levels outside the catalogue get a generated goal, written into one shared record. All methods
 * work on the single State returned by S(), so Init has to run before catalogue missions can be
 * served.
 */
#include "missions/GameMissions.h"

#include <fmt/format.h>

#include "missions/condition/ParseException.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "progression/GameColors.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal {
namespace {
// The bool exists only so that its initialiser runs the registration during static initialisation;
// nothing reads it.
[[maybe_unused]] const bool kGameMissionsResetRegistered =
    Services::Register("GameMissions", &GameMissions::ResetForTests, ServiceTier::Game);

// Placeholders of the generated-mission record: every read for a level past the catalogue
// rewrites them, so the goal (which is no valid condition) is never checked.
constexpr std::string_view kBaseId = "base";
constexpr std::string_view kBaseTitle = "抓住 300 只普通鱼";
constexpr std::string_view kBaseExpr = "鱼数量 >= 300";

constexpr std::string_view kBossTitle = "抓住首领";
// Both halves must hold, though the progress shown follows sharks alone: with 19 fish and 1 shark
// the bar is full and the goal still unmet.
constexpr std::string_view kBossExpr = "fish >= 20 and sharks > 0";
// A generated boss level shows the boss itself as progress, as the catalogue's boss levels do.
constexpr int kBossSharkTarget = 1;

// The fallback text is an empty JSON object rather than empty text, so callers can parse the
// result like any other catalogue.
std::string BuiltInText(std::string_view name) {
    if (auto asset = Resources::LoadText(name)) return std::move(asset->text);
    Log::Warning(fmt::format("[mission] built-in catalogue \"{}\" is missing; using an empty one", name));
    return "{}";
}

}  // namespace

GameMissions::State& GameMissions::S() {
    return Locator<State>::value();
}

// ---- Start-up and levels ----

void GameMissions::Init() {
    State& s = S();
    s.data = GetLatestVersion();
    s.baseMission = MissionJson{};
    s.baseMission.id = kBaseId;
    s.baseMission.title = kBaseTitle;
    s.baseMission.expr = kBaseExpr;
    s.initialised = true;
    Log::Message(fmt::format("[mission] Init: version {}, {} missions", s.data.Version(), s.data.missions.size()));
}

void GameMissions::StartLevel() {
    ResetAllValues();
}

// Clearing comes first because it also drops keys outside LevelCounters; the loop then puts the
// fixed set back as explicit zeros, so Values() lists them from the start of the level.
void GameMissions::ResetAllValues() {
    ResetValues();
    for (std::string_view key : LevelCounters) SetValue(key, 0);
}

// ---- Counters ----

void GameMissions::IncValue(std::string_view key, int value) {
    auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
        return;
    }
    // Counters only ever grow by small steps; saturate rather than wrap on a runaway caller.
    it->second = RoundToInt(static_cast<double>(it->second) + value);
}

void GameMissions::SetValue(std::string_view key, int value) {
    auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

int GameMissions::GetValue(std::string_view key) {
    const auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

void GameMissions::ResetValues() {
    S().values.clear();
}

// ---- The current mission ----

const MissionJson& GameMissions::Mission() {
    State& s = S();
    const int level = GameOptions::Mission();
    // The sign test must precede the cast, since a negative level would turn into a huge index.
    // Negative levels fall through to the generated record.
    if (level >= 0 && static_cast<size_t>(level) < s.data.missions.size()) return s.data.missions[level];

    MissionJson& base = s.baseMission;
    if (GameOptions::LevelIsBoss()) {
        base.id = fmt::format("base_boss_{}", level);
        base.title = kBossTitle;
        base.expr = kBossExpr;
        base.ename = KeySharks;
        base.evalue = kBossSharkTarget;
        return base;
    }
    // With a need of 500 at level 40 this yields id "base40" and goal "fish >= 500". Only five
    // fields are rewritten here and in the boss branch; icon, type and end keep the defaults set
    // by Init.
    const int need = GameOptions::GetLevelNeedValue(level);
    base.id = fmt::format("base{}", level);
    base.title = fmt::format("抓住 {} 普通鱼", need);
    base.expr = fmt::format("fish >= {}", need);
    base.ename = KeyFish;
    base.evalue = need;
    return base;
}

bool GameMissions::Check() {
    const MissionJson& mission = Mission();
    // Both arguments are views into the record Mission() returned, so nothing that runs during the
    // evaluation, the radius source included, may cause that record to be rewritten.
    return Evaluate(mission.expr, mission.id);
}

bool GameMissions::Check(std::string_view condition) {
    // The empty id means a broken text passed here is reported once per text, separately from the
    // same text used as a mission's goal.
    return Evaluate(condition, {});
}

bool GameMissions::Evaluate(std::string_view condition, std::string_view missionId) {
    WriteVariables();
    State& s = S();
    try {
        return s.parser.Parse(condition).GetResult();
    } catch (const ParseException& error) {
        // A broken goal must not stop the level: it is simply never met. Said once per mission.
        auto key = std::make_pair(std::string(missionId), std::string(condition));
        // insert() reports true only for a new pair, so a goal checked repeatedly logs a single
        // warning. The set is not emptied at level start.
        if (s.reportedConditions.insert(std::move(key)).second) {
            Log::Warning(fmt::format("[mission] goal of \"{}\" does not parse, never met: \"{}\" ({})", missionId,
                                     condition, error.what()));
        }
        return false;
    }
}

int GameMissions::GetParserValue(std::string_view expValue) {
    WriteVariables();
    // Indexing registers an unknown name as a new variable, which reads 0.
    return RoundToInt(S().parser.ExpressionContext()[expValue].GetNumber());
}

void GameMissions::SetRadiusSource(std::function<double()> source) {
    S().radiusSource = std::move(source);
}

void GameMissions::WriteVariables() {
    State& s = S();
    ExpressionContext& variables = s.parser.ExpressionContext();
    // The level's own counters read 0 even when a level start only emptied the map.
    for (std::string_view key : LevelCounters) variables[key].Set(GetValue(key));
    // Adds counters outside LevelCounters. The game values below are written last and win on a
    // shared name: "sharks" in a goal is GameOptions::LevelSharks, whatever IncValue stored under
    // that key.
    for (const auto& [key, value] : s.values) variables[key].Set(value);

    const double levelCoins = GameOptions::LevelCoins;
    variables[KeyDistance].Set(GameOptions::LevelDistance());
    variables[KeyLevelCoins].Set(levelCoins);
    // "coins" includes this level's earnings: 30 earned on top of 200 gives coins 230 and
    // levelcoins 30.
    variables[KeyCoins].Set(levelCoins + GameOptions::Coins());
    variables[KeyCombo].Set(GameOptions::LevelComboFishes);
    variables[KeySharks].Set(GameOptions::LevelSharks);
    variables["radius"].Set(s.radiusSource ? s.radiusSource() : 0.0);
    variables["notshark"].Set(GameOptions::FishSkin() != "shark");
    variables["theme"].Set(GameColors::Theme());
    variables["themedark"].Set(GameColors::Dark());
    variables["time"].Set(GameOptions::LevelPlaySeconds());
    variables["ufish"].Set(GameOptions::UFishLevel());
    variables["upower"].Set(GameOptions::UPowerLevel());
    variables["ubonus"].Set(GameOptions::UBonusLevel());
}

// ---- Catalogues ----

MissionsJson GameMissions::GetLatestVersion() {
    const std::string builtIn = BuiltInText(GameConfig::c_missions);
    const std::string configured = GameConfig::StringValue(GameConfig::c_missions, builtIn);
    return GetLatestVersion(builtIn, configured);
}

MissionsJson GameMissions::GetLatestVersion(std::string_view builtIn, std::string_view configured) {
    std::optional<MissionsJson> shipped = GetMission(builtIn);
    if (!shipped) {
        Log::Warning("[mission] built-in catalogue \"missions\" is no JSON object; using an empty one");
        shipped = MissionsJson{};
    }
    // Identical texts cannot differ in version, so the second parse is skipped.
    if (configured == builtIn) return std::move(*shipped);
    std::optional<MissionsJson> newer = GetMission(configured);
    if (!newer) {
        Log::Warning("[mission] configured catalogue \"missions\" is no JSON object; using the built-in one");
        return std::move(*shipped);
    }
    // A tie keeps the built-in catalogue: configured 8 beats built-in 7, but 7 against 7 does not.
    // A version that is no integer counts as 0 and so never beats a built-in version of 0 or more.
    return newer->Version() > shipped->Version() ? std::move(*newer) : std::move(*shipped);
}

const std::map<int, std::string>& GameMissions::DicFishConvert() {
    auto& dic = S().dicFishConvert;
    if (!dic)
        dic = std::map<int, std::string>{{10, "fish"}, {11, "eel"}, {12, "puffer"}, {13, "cresc"}, {14, "flounder"}};
    return *dic;
}

const AchievementKinds& GameMissions::AchievementJson() {
    auto& list = S().achievementJson;
    if (list) return *list;
    std::optional<AchievementsJson> parsed = GetAchievement(BuiltInText(GameConfig::c_achievement));
    if (!parsed) Log::Warning("[mission] built-in catalogue \"achievement\" is no JSON object; no achievements");
    // A failed parse is cached as an empty list too, so the text is not read again and the warning
    // appears once.
    list = parsed ? std::move(parsed->body) : AchievementKinds{};
    return *list;
}

void GameMissions::ResetForTests() {
    // References obtained earlier from Mission(), Data() or the cached tables must not be used
    // after this.
    Locator<State>::reset();
}

}  // namespace shoal
