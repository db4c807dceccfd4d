#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace shoal {

// A picture from the actors' atlas drawn in the UI: a skin's shop icon ("<id>_icon"), fitted into
// the element's rectangle with its aspect kept. An unknown name draws nothing (logged once).
class SkinIcon final : public Graphic {
public:
    SkinIcon() { raycastTarget = false; }

    void SetSprite(std::string_view name);
    // The shop icon of a skin.
    void SetSkin(std::string_view id) { SetSprite(std::string(id) + "_icon"); }
    const std::string& spriteName() const { return _sprite; }
    bool HasSprite() const { return _known; }

    void Draw(UiDrawContext& context) override;

private:
    std::string _sprite;
    bool _known = false;
};

}  // namespace shoal
