/*
 * Turns the shop's JSON text into an ordered list of skins, each tied to a panel. Load reads the
 * file and hands its text to FromText, which checks the entries one by one; both fall back to
 * BuiltIn, so the caller gets a non-empty list whatever the file holds. Nothing is cached: a
 * further Load reads the file again.
 */
#include "screens/shop/ShopRoster.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"

namespace shoal {
namespace {

struct RosterPanel {
    std::string_view key;
    UIShopButtonType type;
};
// FromText walks the panels in this order, which also settles duplicates: an id under both
// "common" and "rare" stays common, wherever the two lists stand in the file.
constexpr RosterPanel kPanels[] = {
    {"common", UIShopButtonType::Common},
    {"rare", UIShopButtonType::Rare},
    {"legendary", UIShopButtonType::Legendary},
};

}  // namespace

std::string_view ShopPanelName(UIShopButtonType type) {
    switch (type) {
        case UIShopButtonType::Common: return "common";
        case UIShopButtonType::Rare: return "rare";
        case UIShopButtonType::Legendary: return "legendary";
        case UIShopButtonType::None: break;
    }
    return "";
}

std::vector<ShopEntry> ShopRoster::BuiltIn() {
    std::vector<ShopEntry> entries;
    // One counter runs through all three panels: shark gets 1, megalodon 9, croco 10 and dragon
    // 16. A skin inserted in the middle shifts the numbers after it.
    int num = 0;
    auto add = [&](UIShopButtonType type, std::initializer_list<std::string_view> ids) {
        for (std::string_view id : ids) entries.push_back({std::string(id), type, ++num, {}});
    };
    add(UIShopButtonType::Common, {"shark", "hammerhead", "bonnethead", "tigershark", "foxshark", "sawfish",
                                   "threshershark", "whaleshark", "megalodon"});
    add(UIShopButtonType::Rare, {"croco", "crescshark", "seal", "worca"});
    add(UIShopButtonType::Legendary, {"dyno", "ancient", "dragon"});
    return entries;
}

std::vector<ShopEntry> ShopRoster::FromText(std::string_view json, std::string_view source) {
    const auto parsed = Json::Parse(json);
    if (!parsed || !parsed->is_object()) {
        Log::Warning(fmt::format("[shop] {} is not a JSON object; using the built-in roster", source));
        return BuiltIn();
    }
    std::vector<ShopEntry> entries;
    for (const RosterPanel& panel : kPanels) {
        const auto it = parsed->find(panel.key);
        if (it == parsed->end() || !it->is_array()) {
            Log::Warning(fmt::format("[shop] {}: no list \"{}\"; that panel stays empty", source, panel.key));
            continue;
        }
        for (const auto& item : *it) {
            // The tests run from left to right: contains has to come before item["id"], because
            // reading a missing key of a const JSON object is undefined behaviour.
            const bool ok = item.is_object() && item.contains("id") && item["id"].is_string() &&
                            !item["id"].get<std::string>().empty();
            if (!ok) {
                Log::Warning(fmt::format("[shop] {}: an entry of \"{}\" has no id; skipped", source, panel.key));
                continue;
            }
            ShopEntry entry{item["id"].get<std::string>(), panel.type, 0, {}};
            // An optional field of the wrong type is ignored and the entry kept: a num of 2.5 or
            // "7" leaves 0.
            if (item.contains("num") && item["num"].is_number_integer()) entry.num = item["num"].get<int>();
            if (item.contains("name") && item["name"].is_string()) entry.name = item["name"].get<std::string>();
            bool duplicate = false;
            for (const ShopEntry& e : entries) duplicate = duplicate || e.id == entry.id;
            if (duplicate) {
                Log::Warning(fmt::format("[shop] {}: \"{}\" is listed twice; the first stays", source, entry.id));
                continue;
            }
            entries.push_back(std::move(entry));
        }
    }
    // A single usable entry keeps the file's list, even if two panels stay empty; the built-in
    // skins are never mixed into it.
    if (entries.empty()) {
        Log::Warning(fmt::format("[shop] {} lists no skins; using the built-in roster", source));
        return BuiltIn();
    }
    return entries;
}

std::vector<ShopEntry> ShopRoster::Load() {
    const auto path = Resources::DataDirectory() / "shop.json";
    const auto text = SafeFile::Load(path, FileKind::Catalogue, {"[shop]", "using the built-in roster", true});
    if (!text) return BuiltIn();
    return FromText(*text, "shop.json");
}

}  // namespace shoal
