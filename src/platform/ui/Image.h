#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiSprite.h"

namespace shoal {

// A sprite of the UI atlas (or a plain colour rectangle without one), tinted by `color`.
// Sliced sprites stretch their middle and keep their border; filled images show a part of
// themselves given by `fillAmount` (a sliced sprite filled horizontally or vertically is drawn
// sliced into that part, so a progress pill keeps its round ends).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]

    // Swaps the sprite by atlas name; an unknown name logs once and draws a plain rectangle.
    void SetSprite(std::string_view name);
    const std::string& spriteName() const { return _spriteName; }
    const UiSprite* sprite() const { return _sprite; }
    // The sprite's size in pixels as the element's size (anchors kept).
    void SetNativeSize();

    void Draw(UiDrawContext& context) override;

private:
    void DrawSimple(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture);
    void DrawSliced(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture);
    void DrawFilled(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture);
    void DrawRadial(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture);

    std::string _spriteName;
    const UiSprite* _sprite = nullptr;
    float _fillAmount = 1.0f;
};

}  // namespace shoal
