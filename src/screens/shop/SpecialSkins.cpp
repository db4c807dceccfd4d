/*
 * Turns a skin id into its condition text and a flag, both read from the stored totals at the
 * moment of the call.
 */
#include "screens/shop/SpecialSkins.h"

#include <algorithm>

#include "platform/Lang.h"
#include "progression/GameOptions.h"
#include "progression/PrefKeys.h"

namespace shoal {

SkinCondition SpecialSkinCondition(std::string_view id) {
    // croco and dyno come from the new-skin progress, never from here.
    if (id == "croco" || id == "dyno") return {Lang::Tr("Play more missions"), false};
    if (id == "crescshark") {
        // Only the displayed count is capped; the flag tests the raw total. 450 eaten reads 300 /
        // 300 and is met.
        const int eaten = GameOptions::CrescentFish();
        return {Lang::Format("抓住 {0} / 300 月牙鱼", std::min(eaten, 300)), eaten >= 300};
    }
    if (id == "seal") {
        const int km = GameOptions::TravelDistance();
        return {Lang::Format("游过 {0} / 100 000km", std::min(km, 100000)), km > 99999};
    }
    if (id == "worca") {
        const int sharks = GameOptions::SharksKill();
        return {Lang::Format("捕猎 {0} / 100 只鲨鱼", std::min(sharks, 100)), sharks >= 100};
    }
    if (id == "ancient") return {Lang::Tr("探访失落之城亚特兰"), GameOptions::GetBool(PrefKeys::FoundAtlantis)};
    if (id == "dragon") {
        const int level = GameOptions::Mission();
        return {Lang::Format("游过 {0} / 100 天", std::min(level, 99) + 1), level >= 100};
    }
    // An id without a rule gets an empty text and is not met, so the shop offers no ad for it.
    return {};
}

}  // namespace shoal
