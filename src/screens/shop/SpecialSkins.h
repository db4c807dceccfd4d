#pragma once

#include <string>
#include <string_view>

namespace shoal {

// What a rare or legendary skin asks of the player: the text the shop shows (in the player's
// language) and whether it is met now, from the stored totals.
struct SkinCondition {
    std::string text;
    bool met = false;
};

SkinCondition SpecialSkinCondition(std::string_view id);

}  // namespace shoal
