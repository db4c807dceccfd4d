/*
 * Turns problems in the game's texts and shop data into entries of a DataCheck. Each check adds an
 * entry and carries on, so one run reports several problems together. The translation check works
 * from a scan report of data and source. The roster check compares the shop's list with the skin
 * catalogue, the templates and the icons, then goes the other way, from the skins the rules name
 * back to the list.
 */
#include "flow/ShopDataChecks.h"

#include <fmt/format.h>

#include "actors/SkinModels.h"
#include "flow/DataCheck.h"
#include "platform/LangCheck.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "render/ActorAtlas.h"
#include "render/SkinArt.h"
#include "screens/shop/ShopRoster.h"
#include "screens/shop/UITrySkin.h"

namespace shoal {

void CheckTranslations(DataCheck& check) {
    // The code is scanned where the game was built from; an installed game checks its data only.
    const LangCheckReport report = RunLangCheck(Resources::DataDirectory(), SHOAL_SOURCE_DIR);
    for (const auto& literal : report.missing) {
        std::string text;
        // A line break is written out as a backslash and n, so that each entry stays on one line.
        for (char c : literal.text) text += c == '\n' ? std::string("\\n") : std::string(1, c);
        check.Add(literal.where, fmt::format("no English for \"{}\" (data/lang/en*.json)", text));
    }
    for (const std::string& line : DescribeLangCheck(report)) {
        // The missing literals are already entries from the loop above; only the report's other
        // lines go to the log.
        if (!line.starts_with("[lang] no English")) Log::Message(line);
    }
}

void CheckShopRoster(DataCheck& check) {
    SkinModels::Register();
    const std::vector<ShopEntry> roster = ShopRoster::Load();
    for (const ShopEntry& entry : roster) {
        if (SkinCatalogue::Find(entry.id) == nullptr)
            check.Add("data/shop.json", fmt::format("\"{}\" is not in data/skins.json", entry.id));
        if (!Resources::LoadTemplate("Prefab/fishes/" + entry.id))
            check.Add("data/shop.json", fmt::format("\"{}\" has no template \"Prefab/fishes/{}\"", entry.id, entry.id));
        if (!ActorAtlas::Instance().HasUnits(entry.id + "_icon"))
            check.Add("data/shop.json", fmt::format("\"{}\" has no icon \"{}_icon\"", entry.id, entry.id));
    }
    // The rules hand these out: each must be on sale somewhere.
    for (std::string_view id : UITrySkin::Skins()) {
        bool listed = false;
        for (const ShopEntry& entry : roster) listed = listed || entry.id == id;
        if (!listed) check.Add("data/shop.json", fmt::format("\"{}\" is not on sale", id));
    }
}

}  // namespace shoal
