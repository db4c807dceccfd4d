/*
 * Lets a boss level switch off the same-skin comparison between sharks.
 */
#include "actors/Shark.h"

#include "progression/GameOptions.h"

namespace shoal {

bool Shark::SameSkinAndNotABoss(const Shark& shark) const {
    if (GameOptions::LevelIsBoss()) return false;
    return SameSkin(shark);
}

}  // namespace shoal
