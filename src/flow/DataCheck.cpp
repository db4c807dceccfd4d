/*
 * Runs a fixed table of checks over the game's data files and gathers what they find as text lines
 * in one DataCheck. RunDataChecks calls the table's functions in order, prints the lines and
 * returns their count; a check that meets a broken file adds a line and goes on or returns, so one
 * bad file does not hide the problems of the next. Loaders that report by logging are run inside
 * LinesOf, which turns their tagged log lines into problems. The mission and achievement catalogue
 * checks take plain text, so the mission one serves both the built-in and the configured data.
 */
#include "flow/DataCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>

#include "actors/ActorTemplates.h"
#include "actors/SkinModels.h"
#include "flow/ShopDataChecks.h"
#include "missions/GameMissions.h"
#include "missions/condition/ExpressionContext.h"
#include "missions/condition/ParseException.h"
#include "missions/condition/Parser.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/remote/FileRemoteValues.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayout.h"
#include "progression/GameConfig.h"
#include "render/ActorAtlas.h"
#include "render/Atlas.h"
#include "screens/missions/MissionStyle.h"
#include "screens/missions/MissionTemplates.h"
#include "screens/missions/UIMission.h"

namespace shoal {
namespace {

// clang-format off
const DataCheckEntry kChecks[] = {
    {"missions", &CheckBuiltInMissions},
    {"configured missions", &CheckConfiguredMissions},
    {"achievements", &CheckBuiltInAchievements},
    {"mission style", &CheckMissionStyle},
    {"animations", &CheckAnimations},
    {"skin and creature art", &CheckModelArt},
    {"layouts", &CheckLayouts},
    {"templates", &CheckTemplates},
    {"shop roster", &CheckShopRoster},
    {"translations", &CheckTranslations},
};
// clang-format on

constexpr int kRanks = 10;  // ranks are stored up to 10

// The log lines `run` writes that start with `tag`, without the tag.
template <typename Run>
std::vector<std::string> LinesOf(std::string_view tag, Run&& run) {
    std::vector<std::string> lines;
    Log::SetCapture([&](std::string_view line, bool) {
        // The + 1 drops the space after the tag: "[ui] no font" with the tag "[ui]" gives "no
        // font". A line that is the tag alone would put the start one past its end, where substr
        // throws, so min holds it at the end and an empty line is kept.
        if (line.substr(0, tag.size()) == tag) lines.emplace_back(line.substr(std::min(line.size(), tag.size() + 1)));
    });
    run();
    // The callback writes into the local `lines`, so it has to be gone before this function
    // returns.
    Log::SetCapture({});
    return lines;
}

// A name counts as written when any of the three lists of GameMissions has it; a new counter must
// be in one of them before a goal or a progress variable may use it.
bool GameWrites(std::string_view name) {
    const auto in = [name](const auto& names) { return std::find(names.begin(), names.end(), name) != names.end(); };
    return in(GameMissions::LevelCounters) || in(GameMissions::CreatureCounters) || in(GameMissions::GameVariables);
}

// A missing resource and an empty one both come back as empty text, so callers cannot tell the two
// apart.
std::string ResourceText(std::string_view name) {
    auto asset = Resources::LoadText(name);
    return asset ? std::move(asset->text) : std::string();
}

void CheckGoal(const MissionJson& m, size_t index, const std::string& place, DataCheck& check) {
    Parser parser;
    auto variables = std::make_shared<ExpressionContext>(false);
    try {
        parser.Parse(m.expr, variables);
        // After the parse the context holds the variables of the goal, and each one the game does
        // not write gets its own line.
        for (const auto& [name, variable] : variables->variables) {
            if (!GameWrites(name))
                check.Add(place, fmt::format("goal \"{}\" reads \"{}\", which the game never writes", m.expr, name));
        }
    } catch (const ParseException& error) {
        // A goal that does not parse becomes a problem line here, so the missions after it are
        // still checked.
        check.Add(place, fmt::format("goal \"{}\" does not parse: {}", m.expr, error.what()));
    }
    // Indices count from 0, so 9, 19 and 29 are levels 10, 20 and 30. This is a plain text search
    // and also runs for a goal that failed to parse.
    if (index % 10 == 9 && m.expr.find("sharks") == std::string::npos) {
        check.Add(place, "a boss level's goal does not ask for the boss (sharks)");
    }
}

void CheckMission(const MissionJson& m, size_t index, std::string_view file, std::set<std::string>& ids,
                  DataCheck& check) {
    const std::string place = fmt::format("{}: missions[{}] \"{}\"", file, index, m.id);
    if (m.id.empty()) check.Add(place, "no id");
    // An empty id is never put into the set, so two missions without one are each reported as
    // having no id and not as duplicates.
    if (!m.id.empty() && !ids.insert(m.id).second) check.Add(place, "the id is used twice");
    if (m.title.empty()) check.Add(place, "no title");
    CheckGoal(m, index, place, check);
    if (!MissionStyle::Get().HasIcon(m.icon)) {
        check.Add(place, fmt::format("icon \"{}\" is not in the mission icon set (data/mission_style.json)", m.icon));
    }
    if (!m.ename.empty() && !GameWrites(m.ename)) {
        check.Add(place, fmt::format("progress variable \"{}\" is never written by the game", m.ename));
    }
    // The target matters only together with a progress variable; a mission without one may leave
    // evalue at 0.
    if (!m.ename.empty() && m.evalue <= 0)
        check.Add(place, fmt::format("progress target evalue {} is not above 0", m.evalue));
    if (m.type != 0 && GameMissions::DicFishConvert().count(m.type) == 0) {
        check.Add(place, fmt::format("type {} is no fish name id (10 to 14) nor 0", m.type));
    }
}

// Gives the number of ranks, not the ranks themselves: three items read "3 ranks".
std::string RankList(const AchievementJson& kind) {
    return fmt::format("{} ranks", kind.item.size());
}

// Checks one kind of the achievement catalogue and records its type in `seen`, which the caller
// reads afterwards to find the kinds that are absent.
void CheckKind(const AchievementJson& kind, size_t index, std::string_view file, std::set<std::string>& seen,
               DataCheck& check) {
    static const std::set<std::string, std::less<>> kKinds = {"distance", "boss", "gold",  "level",
                                                              "energy",   "fish", "reward"};
    const std::string place = fmt::format("{}: body[{}] \"{}\"", file, index, kind.type);
    if (kKinds.count(kind.type) == 0)
        check.Add(place, "type is none of distance, boss, gold, level, energy, fish, reward");
    // Types outside the known set are recorded as well, so an unknown type listed twice gets a
    // line for each of the two faults.
    if (!kind.type.empty() && !seen.insert(kind.type).second) check.Add(place, "the kind is listed twice");
    if (kind.title.empty()) check.Add(place, "no title");
    if (kind.content.find("{0}") == std::string::npos) check.Add(place, "content has no {0} for the target");
    if (static_cast<int>(kind.item.size()) != kRanks) {
        check.Add(place, fmt::format("{} where the ladder needs {}", RankList(kind), kRanks));
    }
    // Walks the ranks that are there, even when their number is wrong, so one run shows the bad
    // values too.
    for (size_t r = 0; r < kind.item.size(); ++r) {
        const AchievementItem& item = kind.item[r];
        if (item.target <= 0) check.Add(place, fmt::format("rank {} has target {}", r, item.target));
        if (item.reward <= 0) check.Add(place, fmt::format("rank {} pays {} coins", r, item.reward));
        // Targets must rise strictly. With 5, 10, 10 rank 1 passes and rank 2 is reported, as 10
        // does not rise above 10; rank 0 has nothing before it to compare with.
        if (r > 0 && item.target <= kind.item[r - 1].target) {
            check.Add(place,
                      fmt::format("rank {} target {} does not rise above {}", r, item.target, kind.item[r - 1].target));
        }
    }
}

// Files in the layout folder that lack a "kind" are other tables; the object test comes first
// because only an object can have the key.
bool IsLayout(const nlohmann::json& root) {
    return root.is_object() && root.contains("kind");
}

}  // namespace

// Both texts are arguments of the format and never the format itself, so braces inside them, such
// as the {0} in a message about achievement content, come out unchanged.
void DataCheck::Add(std::string_view place, std::string_view problem) {
    problems.push_back(fmt::format("{}: {}", place, problem));
}

std::span<const DataCheckEntry> DataChecks() {
    return kChecks;
}

// Prints only after every check has run. Lines already in `check.problems` are not cleared, so
// they are printed and counted as well; a fresh DataCheck gives the count of this run alone.
size_t RunDataChecks(DataCheck& check, std::ostream& out) {
    for (const DataCheckEntry& entry : DataChecks()) entry.check(check);
    for (const std::string& line : check.problems) out << line << '\n';
    if (check.problems.empty()) {
        out << fmt::format("data check: {} checks, no problems\n", DataChecks().size());
    } else {
        // One problem reads "1 problem", three read "3 problems".
        out << fmt::format("data check: {} problem{}\n", check.problems.size(), check.problems.size() == 1 ? "" : "s");
    }
    return check.problems.size();
}

// ---- Catalogues ----

void CheckMissionCatalogue(std::string_view text, std::string_view place, DataCheck& check) {
    std::optional<MissionsJson> data;
    // The loader logs its complaints about single fields under this tag; the capture holds them
    // until it is known whether there is a catalogue at all.
    const auto fieldProblems = LinesOf("[mission]", [&] { data = GameMissions::GetMission(text); });
    // Without a catalogue the captured lines are dropped and this one line stands for them.
    if (!data) {
        check.Add(place, "not a JSON object with \"version\" and \"missions\"");
        return;
    }
    for (const std::string& line : fieldProblems) check.Add(place, line);
    // Tests the number Version() makes of the field but prints the field's own text, so the line
    // shows what the file says.
    if (data->Version() <= 0)
        check.Add(place, fmt::format("version \"{}\" is no decimal integer above 0", data->version));
    if (data->missions.empty()) check.Add(place, "no missions");
    // The set lives for one call, so ids must be unique within a catalogue, while the built-in and
    // the configured one may share them.
    std::set<std::string> ids;
    for (size_t i = 0; i < data->missions.size(); ++i) CheckMission(data->missions[i], i, place, ids, check);
}

void CheckAchievementCatalogue(std::string_view text, std::string_view place, DataCheck& check) {
    std::optional<AchievementsJson> data;
    const auto fieldProblems = LinesOf("[mission]", [&] { data = GameMissions::GetAchievement(text); });
    if (!data) {
        check.Add(place, "not a JSON object with \"body\"");
        return;
    }
    for (const std::string& line : fieldProblems) check.Add(place, line);
    const auto& body = data->body;
    // The in-play tip reads the second kind as the sharks' and the third as the gold fish's.
    if (body.size() < 2 || body[1].type != "boss") check.Add(place, "the second kind must be \"boss\"");
    // The size test comes first, so a body too short for this place is reported instead of read
    // past its end.
    if (body.size() < 3 || body[2].type != "gold") check.Add(place, "the third kind must be \"gold\"");
    std::set<std::string> seen;
    for (size_t i = 0; i < body.size(); ++i) CheckKind(body[i], i, place, seen, check);
    // Runs after the loop above because CheckKind fills `seen`; each kind still absent from it
    // gets a line.
    for (std::string_view kind : {"distance", "boss", "gold", "level", "energy", "fish", "reward"}) {
        if (seen.count(std::string(kind)) == 0) check.Add(place, fmt::format("no \"{}\" kind", kind));
    }
}

void CheckBuiltInMissions(DataCheck& check) {
    CheckMissionCatalogue(ResourceText(GameConfig::c_missions), "data/missions.json", check);
}

void CheckConfiguredMissions(DataCheck& check) {
    // No configured file is a normal state and not a problem, so the check ends without a line.
    if (check.remoteFile.empty() || !std::filesystem::exists(check.remoteFile)) return;
    const std::string place = fmt::format("{}: missions", check.remoteFile.string());
    const FileRemoteValues::Result remote = FileRemoteValues::Read(check.remoteFile);
    // A problem with the file is reported, and whatever values were read are still checked below.
    if (!remote.problem.empty()) check.Add(check.remoteFile.string(), remote.problem);
    // The configured missions sit under the same key that names the built-in resource; a file
    // without that key has nothing to check here.
    const auto it = remote.values.find(GameConfig::c_missions);
    if (it == remote.values.end()) return;
    CheckMissionCatalogue(it->second, place, check);
}

void CheckBuiltInAchievements(DataCheck& check) {
    CheckAchievementCatalogue(ResourceText(GameConfig::c_achievement), "data/achievement.json", check);
}

// ---- Art ----

void CheckMissionStyle(DataCheck& check) {
    constexpr std::string_view kPlace = "data/mission_style.json";
    MissionStyle style;
    // The style is parsed here into a separate object, so that the complaints of the parse fall
    // inside the capture.
    const auto lines = LinesOf("[mission]", [&] {
        const std::string text = ResourceText("mission_style");
        if (text.empty()) {
            // Logged under the captured tag, so a missing file arrives among the lines like any
            // other complaint. The style then stays as constructed and the tests below run on it.
            Log::Warning("[mission] the file is missing");
            return;
        }
        style = MissionStyle::FromText(text, "mission_style");
    });
    for (const std::string& line : lines) check.Add(kPlace, line);
    const UiAtlas& atlas = UiAtlas::Default();
    for (const auto& [name, icon] : style.icons) {
        if (atlas.Find(icon.sprite) == nullptr) {
            check.Add(kPlace, fmt::format("icon \"{}\": sprite \"{}\" is not in the UI atlas", name, icon.sprite));
        }
    }
    // Shared by the named places and the default one, so the fallback has to meet the same rules.
    const auto place = [&](std::string_view kind, const PlaceGoal& goal) {
        if (!style.HasIcon(goal.icon))
            check.Add(kPlace, fmt::format("place \"{}\": icon \"{}\" is not in the set", kind, goal.icon));
        if (goal.title.empty()) check.Add(kPlace, fmt::format("place \"{}\": no title", kind));
    };
    for (const auto& [kind, goal] : style.places) place(kind, goal);
    place("placeDefault", style.placeDefault);
    for (std::string_view needed : {"fish", "boss"}) {
        if (!style.HasIcon(needed)) check.Add(kPlace, fmt::format("the set has no \"{}\" icon", needed));
    }
}

void CheckAnimations(DataCheck& check) {
    constexpr std::string_view kPlace = "data/animations.json";
    // Everything below relies on this shape test; without a list there is nothing to walk and one
    // line is enough.
    const auto root = Json::Parse(ResourceText("animations"));
    if (!root || !root->is_object() || !root->contains("animations") || !(*root)["animations"].is_array()) {
        check.Add(kPlace, "not a JSON object with an \"animations\" list");
        return;
    }
    const Atlas& atlas = Atlas::Instance();
    std::set<std::string> names;
    size_t index = 0;
    for (const nlohmann::json& element : (*root)["animations"]) {
        // The index moves on for every element, also for those skipped below, so the number in a
        // line is the element's position in the file.
        const std::string where = fmt::format("{}: animations[{}]", kPlace, index++);
        const auto name =
            element.is_object() && element.contains("name") ? Json::As<std::string>(element["name"]) : std::nullopt;
        // Also the guard for the lines below: a name is found only in an object, so the later
        // lookups by key do not need to test that again.
        if (!name) {
            check.Add(where, "no name");
            continue;
        }
        const std::string place = fmt::format("{} \"{}\"", where, *name);
        if (!names.insert(*name).second) check.Add(place, "the name is used twice");
        const auto fps = element.contains("fps") ? Json::As<float>(element["fps"]) : std::nullopt;
        // The value is a time and not a rate: 0.1 means ten frames a second, and 0 would give a
        // frame no time.
        if (!fps || *fps <= 0) check.Add(place, "fps (seconds per frame) is missing or not above 0");
        const auto sprites =
            element.contains("sprites") ? Json::As<std::vector<std::string>>(element["sprites"]) : std::nullopt;
        if (!sprites || sprites->empty()) {
            check.Add(place, "no sprites");
            continue;
        }
        for (const std::string& sprite : *sprites) {
            if (!atlas.HasUnits(sprite)) check.Add(place, fmt::format("sprite \"{}\" is not in Atlas/Units", sprite));
        }
    }
}

// Every "sprite" named anywhere below `value`, with the path that leads to it.
void CollectSprites(const nlohmann::json& value, const std::string& path,
                    std::vector<std::pair<std::string, std::string>>& out) {
    // The path is that of the object holding the sprite, without the key itself. In
    // {"skins":[{"body":{"sprite":"a"}}]} it grows from "skins" to "skins[0]" to "skins[0].body",
    // and the pair ("skins[0].body", "a") is added. Plain values end the descent.
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            // Only a text counts as a sprite name; a "sprite" that holds an object or a list is
            // searched like any other child.
            if (key == "sprite" && child.is_string()) {
                out.emplace_back(path, child.get<std::string>());
            } else {
                CollectSprites(child, path.empty() ? key : path + "." + key, out);
            }
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) CollectSprites(value[i], fmt::format("{}[{}]", path, i), out);
    }
}

void CheckModelArt(DataCheck& check) {
    for (std::string_view file : {"skins", "creatures"}) {
        const std::string place = fmt::format("data/{}.json", file);
        const auto root = Json::Parse(ResourceText(file));
        if (!root || !root->is_object()) {
            check.Add(place, "not a JSON object");
            continue;
        }
        const auto atlasName = root->contains("atlas") ? Json::As<std::string>((*root)["atlas"]) : std::nullopt;
        const Atlas* atlas = atlasName ? ActorAtlas::ByPath(*atlasName) : nullptr;
        // Without an atlas no sprite can be looked up, so the rest of this file is skipped and the
        // loop goes on to the next.
        if (atlas == nullptr) {
            check.Add(place, "\"atlas\" names no atlas (\"Atlas/Units\" or \"Atlas/Actors\")");
            continue;
        }
        std::vector<std::pair<std::string, std::string>> sprites;
        CollectSprites(*root, "", sprites);
        for (const auto& [path, sprite] : sprites) {
            if (!atlas->HasUnits(sprite)) {
                check.Add(place, fmt::format("{}: sprite \"{}\" is not in {}", path, sprite, *atlasName));
            }
        }
    }
}

// ---- Screens and templates ----

void CheckLayouts(DataCheck& check) {
    const std::filesystem::path folder = Resources::DataDirectory() / "ui";
    std::vector<std::string> names;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty walk instead of an
    // exception, and the error is reported after the loop.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        if (file.path().extension() == ".json") names.push_back(file.path().stem().string());
    }
    if (ec) check.Add("data/ui", fmt::format("cannot list the layouts: {}", ec.message()));
    // A directory walk has no set order; sorting keeps the lines in the same order on every
    // machine.
    std::sort(names.begin(), names.end());
    // Panels and widgets are built into a canvas, as the screens build them.
    GameObject& canvas = UiBuilder::CreateCanvas("DataCheck").gameObject();
    for (const std::string& name : names) {
        const auto root = Json::Parse(ResourceText("ui/" + name));
        const std::string place = fmt::format("data/ui/{}.json", name);
        if (!root) {
            check.Add(place, "not JSON");
            continue;
        }
        if (!IsLayout(*root)) continue;  // a table beside the layouts (palette, styles)
        // A layout of kind "canvas" is a root of its own and is built without a parent; the others
        // go below the shared canvas.
        const bool isCanvas = (*root)["kind"] == "canvas";
        const auto lines = LinesOf("[ui]", [&] {
            const UiLayout layout = UiLayout::Build(name, isCanvas ? nullptr : &canvas);
            // Only the lines logged during the build matter, so the built object is destroyed at
            // once. The root is null when nothing was built.
            if (layout.root() != nullptr) GameObject::Destroy(*layout.root());
        });
        for (const std::string& line : lines) check.Add(place, line);
    }
    // Goes last, since the panels and widgets above were built below it.
    GameObject::Destroy(canvas);
}

void CheckTemplates(DataCheck& check) {
    // The three registrations come before the lookups below, which ask for templates by path.
    SkinModels::Register();
    ActorTemplates::Register();
    MissionTemplates::Register();
    const auto ids = [](std::string_view file, std::string_view list) {
        std::vector<std::string> out;
        const auto root = Json::Parse(ResourceText(file));
        // A file of the wrong shape gives an empty list and no line from this check; CheckModelArt
        // reports a file that is not an object.
        if (!root || !root->is_object() || !root->contains(list) || !(*root)[std::string(list)].is_array()) return out;
        for (const nlohmann::json& entry : (*root)[std::string(list)]) {
            if (entry.is_object() && entry.contains("id")) {
                if (auto id = Json::As<std::string>(entry["id"])) out.push_back(*id);
            }
        }
        return out;
    };
    for (const std::string& id : ids("skins", "skins")) {
        // The id is used as it stands: a skin "koi" needs "Prefab/fishes/koi", while a creature
        // "koi" would need "Prefab/koi".
        if (!Resources::LoadTemplate("Prefab/fishes/" + id)) {
            check.Add("data/skins.json", fmt::format("skin \"{}\" has no template \"Prefab/fishes/{}\"", id, id));
        }
    }
    for (const std::string& id : ids("creatures", "creatures")) {
        if (!Resources::LoadTemplate("Prefab/" + id)) {
            check.Add("data/creatures.json", fmt::format("creature \"{}\" has no template \"Prefab/{}\"", id, id));
        }
    }
    for (const char* path : {MissionTemplates::kWindow, MissionTemplates::kBar, MissionTemplates::kIcon}) {
        const auto objectTemplate = Resources::LoadTemplate(path);
        if (!objectTemplate) {
            check.Add(path, "not registered");
            continue;
        }
        // A registered template may still build the wrong thing, so each mission window is really
        // built, without a parent, and its root object searched for the UIMission component.
        GameObject& object = Resources::Build(*objectTemplate, nullptr);
        if (object.GetComponent<UIMission>() == nullptr) check.Add(path, "builds no mission window");
        GameObject::Destroy(object);
    }
}

}  // namespace shoal
