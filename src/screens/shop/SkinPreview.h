#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace shoal {

struct SkinArt;

// The shop's picture of a skin's model, swimming in place: its parts from the skin catalogue,
// head up, fitted into the parent element's rectangle, the tail waving. The tail's wave is the
// model's procedural tail motion seen from above.
class SkinPreview final : public Graphic {
public:
    SkinPreview() { raycastTarget = false; }

    // An id the catalogue does not know shows nothing (logged once by the catalogue's caller).
    void SetSkin(std::string_view id);
    const std::string& skin() const { return _skin; }
    bool HasModel() const { return _art != nullptr; }

    // The wave: sideways sway of the tail tip in model units, and its frequency.
    float swayAmplitude = 0.12f;
    float swayHertz = 1.2f;

    void Draw(UiDrawContext& context) override;

protected:
    void Update() override;

private:
    std::string _skin;
    const SkinArt* _art = nullptr;
    float _time = 0;
};

}  // namespace shoal
