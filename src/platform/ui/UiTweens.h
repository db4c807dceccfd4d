#pragma once

#include "platform/Math.h"
#include "platform/tween/Tweens.h"

namespace shoal {

class Panel;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI elements; each targets and links the element it animates.
class UiTweens {
public:
    static Tween Fade(Panel& panel, float to, float duration);
    static Tween Fade(Graphic& graphic, float to, float duration);  // images and texts
    static Tween ColorTo(Graphic& graphic, const Color& to, float duration);
    static Tween FillAmount(Image& image, float to, float duration);
    static Tween AnchorPos(RectTransform& rect, float2 to, float duration);
    static Tween AnchorMin(RectTransform& rect, float2 to, float duration);
    static Tween AnchorMax(RectTransform& rect, float2 to, float duration);
    static Tween SizeDelta(RectTransform& rect, float2 to, float duration);
};

}  // namespace shoal
