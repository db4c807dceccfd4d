// Reading the mission and achievement catalogues, and the small questions their records answer.
#include <fmt/format.h>

#include <charconv>

#include "missions/GameMissions.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace shoal {
namespace {

// Each field has its own default, so an incomplete entry still gives a usable record: no ename
// shows no progress, and type 0 marks no fish. The index serves only to name the entry in log
// lines.
MissionJson ReadMission(const nlohmann::json& entry, size_t index) {
    const JsonFields fields(entry, fmt::format("[mission] missions[{}]", index));
    MissionJson mission;
    mission.id = fields.Get<std::string>("id", "");
    mission.icon = fields.Get<std::string>("icon", "");
    mission.title = fields.Get<std::string>("title", "");
    mission.expr = fields.Get<std::string>("expr", "");
    mission.ename = fields.Get<std::string>("ename", "");
    mission.type = fields.Get<int>("type", 0);
    mission.evalue = fields.Get<int>("evalue", 0);
    mission.end = fields.Get<bool>("end", false);
    return mission;
}

AchievementJson ReadAchievement(const nlohmann::json& entry, size_t index) {
    const std::string where = fmt::format("[mission] achievement body[{}]", index);
    const JsonFields fields(entry, where);
    AchievementJson kind;
    kind.type = fields.Get<std::string>("type", "");
    kind.title = fields.Get<std::string>("title", "");
    kind.content = fields.Get<std::string>("content", "");
    // Must precede the lookup below: operator[] on a const JSON object requires the key to exist.
    // A kind without ranks keeps its texts and an empty list.
    if (!fields.Has("item")) return kind;
    const nlohmann::json& items = entry["item"];
    if (!items.is_array()) {
        Log::Warning(fmt::format("{}: item is no list, no ranks", where));
        return kind;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const JsonFields rank(items[i], fmt::format("{}.item[{}]", where, i));
        if (!items[i].is_object()) Log::Warning(fmt::format("{}.item[{}]: not an object, all zero", where, i));
        // Added even when the entry is no object, so later ranks keep their position in the
        // ladder.
        kind.item.push_back(
            AchievementItem{rank.Get<int>("level", 0), rank.Get<int>("target", 0), rank.Get<int>("reward", 0)});
    }
    return kind;
}

}  // namespace

std::string MissionJson::GetDone() const {
    constexpr std::string_view kOpen = "<s>";
    constexpr std::string_view kClose = "</s> <sprite name=emoji_check>";
    std::string done(kOpen);
    // The strike-through is closed before each line break and reopened after it, so no tag spans
    // two lines. A two-line title gets two check marks; an empty title still gets one, after an
    // empty struck part.
    for (char c : title) {
        if (c == '\n') {
            done += kClose;
            done += '\n';
            done += kOpen;
        } else {
            done += c;
        }
    }
    done += kClose;
    return done;
}

int MissionsJson::Version() const {
    int number = 0;
    const char* end = version.data() + version.size();
    // from_chars skips no leading spaces and stops at the first character that does not fit, so
    // the whole text counts only if ptr reaches the end. "12" gives 12; "12b", " 12" and
    // "99999999999" (out of range) give 0.
    const auto [ptr, ec] = std::from_chars(version.data(), end, number);
    if (version.empty() || ec != std::errc() || ptr != end) return 0;
    return number;
}

std::optional<MissionsJson> GameMissions::GetMission(std::string_view data) {
    const std::optional<nlohmann::json> json = Json::Parse(data);
    // Only a text that is no JSON object gives nullopt, which makes GetLatestVersion fall back. A
    // missing or malformed list further down still returns a catalogue with its version, and its
    // levels then get generated missions.
    if (!json || !json->is_object()) return std::nullopt;
    const JsonFields fields(*json, "[mission] missions");
    MissionsJson catalogue;
    catalogue.version = fields.Get<std::string>("version", "");
    if (!fields.Has("missions")) return catalogue;
    const nlohmann::json& missions = (*json)["missions"];
    if (!missions.is_array()) {
        Log::Warning("[mission] missions: missions is no list, no missions");
        return catalogue;
    }
    catalogue.missions.reserve(missions.size());
    for (size_t i = 0; i < missions.size(); ++i) {
        // A broken entry keeps its place, so the levels after it keep their missions.
        if (!missions[i].is_object()) Log::Warning(fmt::format("[mission] missions[{}]: not an object, empty", i));
        // Position is meaning here: Mission() indexes this list by level, so skipping an entry
        // would shift all later goals by one.
        catalogue.missions.push_back(ReadMission(missions[i], i));
    }
    return catalogue;
}

std::optional<AchievementsJson> GameMissions::GetAchievement(std::string_view data) {
    const std::optional<nlohmann::json> json = Json::Parse(data);
    if (!json || !json->is_object()) return std::nullopt;
    AchievementsJson catalogue;
    const auto body = json->find("body");
    // A missing body is accepted silently as no achievements, whereas a body of the wrong type is
    // logged.
    if (body == json->end()) return catalogue;
    if (!body->is_array()) {
        Log::Warning("[mission] achievement: body is no list, no achievements");
        return catalogue;
    }
    for (size_t i = 0; i < body->size(); ++i) catalogue.body.push_back(ReadAchievement((*body)[i], i));
    return catalogue;
}

}  // namespace shoal
