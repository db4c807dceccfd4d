#include "actors/Hunter.h"

namespace shoal {

void Hunter::SetType(int /*type*/) {}
void Hunter::SetSkin(std::string skin) {
    SetSharkSkin(std::move(skin));
}
void Hunter::UpdateSizeAndSpeed() {}

}  // namespace shoal
