#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shoal {

// A skin's rarity in the shop: its panel.
enum class UIShopButtonType { None = 0, Common = 1, Rare = 2, Legendary = 3 };

// The panel's analytics name ("common", "rare", "legendary").
std::string_view ShopPanelName(UIShopButtonType type);

// One skin the shop lists.
struct ShopEntry {
    std::string id;
    UIShopButtonType type = UIShopButtonType::None;
    int num = 0;       // reported to analytics
    std::string name;  // the Chinese name the shop shows (translated), or empty
};

// Which skins the shop offers, on which panel and in which order: data/shop.json. A broken entry
// is logged ("[shop]") and left out; a missing or broken file gives the built-in roster.
class ShopRoster {
public:
    static std::vector<ShopEntry> Load();
    // From a JSON text; `source` names it in log lines.
    static std::vector<ShopEntry> FromText(std::string_view json, std::string_view source);
    static std::vector<ShopEntry> BuiltIn();
};

}  // namespace shoal
