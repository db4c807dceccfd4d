/*
 * Parses the style text into icons, colours and place goals, and answers the mission windows'
 * lookups. Parsing starts from a style full of defaults and replaces a field only where the text
 * gives a usable value, so one bad colour costs that colour alone. The parsed style sits in a
 * shared holder, and lookups return references into it, with a fallback for names it does not
 * know.
 */
#include "screens/missions/MissionStyle.h"

#include <fmt/format.h>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"

namespace shoal {
namespace {

constexpr std::string_view kStyleFile = "mission_style";

// A missing key gives `fallback` silently, as does a value that is not an object. A key that is
// there but yields no colour gives `fallback` too, with a log line naming the spot.
Color ReadColor(const nlohmann::json& object, std::string_view key, Color fallback, std::string_view where) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const auto text = Json::As<std::string>(object[std::string(key)]);
    const auto color = text ? ParseHtmlColor(*text) : std::nullopt;
    if (!color) {
        Log::Warning(fmt::format("[mission] {}: {} is no colour like \"#FFA100\"", where, key));
        return fallback;
    }
    return *color;
}

// Gaps are filled from PlaceGoal's own defaults, not from `placeDefault`: an entry with only
// "reward": 50 gets 50 with the built-in title and icon.
PlaceGoal ReadPlace(const nlohmann::json& value, const std::string& where) {
    const JsonFields fields(value, where);
    PlaceGoal goal;
    goal.title = fields.Get<std::string>("title", goal.title);
    goal.icon = fields.Get<std::string>("icon", goal.icon);
    goal.reward = fields.Get<int>("reward", goal.reward);
    return goal;
}

struct LoadedStyle {
    // Loading happens in the member's initialiser, so the holder has a complete style as soon as
    // it is constructed.
    MissionStyle style = [] {
        const auto text = Resources::LoadText(kStyleFile);
        if (!text) {
            Log::Warning("[mission] data/mission_style.json is missing; every icon is the fish");
            return MissionStyle{};
        }
        return MissionStyle::FromText(text->text, "mission_style");
    }();
};

}  // namespace

MissionStyle MissionStyle::FromText(std::string_view text, std::string_view where) {
    MissionStyle style;
    const auto root = Json::Parse(text);
    if (!root || !root->is_object()) {
        Log::Warning(fmt::format("[mission] {}: not a JSON object; every icon is the fish", where));
        return style;
    }
    if (const auto it = root->find("icons"); it != root->end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            const std::string place = fmt::format("{}: icon {}", where, name);
            MissionIcon icon;
            icon.sprite = JsonFields(value, place).Get<std::string>("sprite", icon.sprite);
            icon.color = ReadColor(value, "color", icon.color, place);
            style.icons.emplace(name, std::move(icon));
        }
    }
    style.blue = ReadColor(*root, "blue", style.blue, where);
    style.yellow = ReadColor(*root, "yellow", style.yellow, where);
    if (const auto it = root->find("places"); it != root->end() && it->is_object()) {
        for (const auto& [kind, value] : it->items()) {
            style.places.emplace(kind, ReadPlace(value, fmt::format("{}: place {}", where, kind)));
        }
    }
    if (const auto it = root->find("placeDefault"); it != root->end()) {
        style.placeDefault = ReadPlace(*it, fmt::format("{}: placeDefault", where));
    }
    // No object check is needed here, because ReadColor returns the fallback for anything else.
    if (const auto it = root->find("levels"); it != root->end()) {
        const std::string place = fmt::format("{}: levels", where);
        style.finished = ReadColor(*it, "finished", style.finished, place);
        style.current = ReadColor(*it, "current", style.current, place);
        // `new` is a reserved word in C++, so key and member differ in name.
        style.fresh = ReadColor(*it, "new", style.fresh, place);
    }
    return style;
}

const MissionStyle& MissionStyle::Get() {
    return Locator<LoadedStyle>::value().style;
}

// Falls back in two steps: the style's own "fish" entry, then a built-in one. The built-in one is
// static because the returned reference must outlive the call.
const MissionIcon& MissionStyle::Icon(std::string_view name) const {
    if (auto it = icons.find(name); it != icons.end()) return it->second;
    if (auto it = icons.find("fish"); it != icons.end()) return it->second;
    static const MissionIcon kFish;
    return kFish;
}

const PlaceGoal& MissionStyle::Place(std::string_view kind) const {
    if (auto it = places.find(kind); it != places.end()) return it->second;
    return placeDefault;
}

// Callers may pass the result of a widget search straight in, found or not.
void ShowMissionIcon(Image* image, std::string_view name) {
    if (image == nullptr) return;
    const MissionIcon& icon = MissionStyle::Get().Icon(name.empty() ? "fish" : name);
    image->SetSprite(icon.sprite);
    image->color = icon.color;
}

}  // namespace shoal
