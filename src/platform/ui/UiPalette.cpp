/*
 * Resolves colour names against a table kept in a scene-tier service slot. The first lookup fills
 * it from the ui/palette resource, unless Load has supplied a text before; a failed attempt also
 * counts as loaded. Find reports absence to its caller, while Get turns it into white and logs the
 * name once.
 */
#include "platform/ui/UiPalette.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/ui/HtmlColor.h"

namespace shoal {
namespace {

struct PaletteState {
    bool loaded = false;
    std::map<std::string, Color, std::less<>> colors;
    std::set<std::string, std::less<>> reported;  // unknown names already logged
};

using PaletteSlot = Locator<PaletteState, ServiceTier::Scene>;

void Fill(PaletteState& state, std::string_view json) {
    // Set before parsing, so a broken text is not read and logged again at each lookup.
    state.loaded = true;
    state.colors.clear();
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("[ui] palette: not a JSON object; every colour is white");
        return;
    }
    for (const auto& [name, value] : doc.items()) {
        const std::optional<Color> color = value.is_string() ? ParseHtmlColor(value.get<std::string>()) : std::nullopt;
        // A bad entry loses just itself; the remaining names are still read.
        if (!color) {
            Log::Warning(fmt::format("[ui] palette: \"{}\" is not a colour like \"#RRGGBB\"; left out", name));
            continue;
        }
        state.colors.emplace(name, *color);
    }
}

PaletteState& State() {
    PaletteState& state = PaletteSlot::value();
    if (!state.loaded) {
        if (const auto text = Resources::LoadText("ui/palette")) {
            Fill(state, text->text);
        } else {
            state.loaded = true;
            Log::Warning("[ui] palette: no ui/palette data; every colour is white");
        }
    }
    return state;
}

}  // namespace

std::optional<Color> UiPalette::Find(std::string_view name) {
    const PaletteState& state = State();
    const auto it = state.colors.find(name);
    if (it == state.colors.end()) return std::nullopt;
    return it->second;
}

Color UiPalette::Get(std::string_view name) {
    if (const auto color = Find(name)) return *color;
    // The second member is true on the first insertion of a name, which keeps repeated requests
    // from logging again.
    if (State().reported.emplace(name).second) {
        Log::Warning(fmt::format("[ui] palette: no colour \"{}\"; using white", name));
    }
    return Color(1, 1, 1, 1);
}

void UiPalette::Load(std::string_view json) {
    // Takes the slot directly: going through State could read the file first.
    PaletteState& state = PaletteSlot::value();
    state.reported.clear();
    Fill(state, json);
}

}  // namespace shoal
