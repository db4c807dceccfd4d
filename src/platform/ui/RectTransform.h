#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace shoal {

class Canvas;

// Rectangle layout of a UI element inside its parent's rectangle, in canvas units with y up.
// The anchors are fractions of the parent's rectangle; the pivot is a fraction of this one;
// `anchoredPosition` places the pivot relative to the anchors' reference point and `sizeDelta`
// is the size beyond the anchors' span (the whole size when both anchors coincide).
// The object's Transform adds to the layout: its local position moves the element (x, y),
// its local scale scales it and its children about the pivot. Rotation is not drawn.
class RectTransform : public Component {
public:
    float2 anchorMin{0.5f, 0.5f};
    float2 anchorMax{0.5f, 0.5f};
    float2 pivot{0.5f, 0.5f};
    float2 anchoredPosition{0, 0};
    float2 sizeDelta{100, 100};

    // Offsets of the lower-left and upper-right corners from their anchors.
    float2 offsetMin() const;
    float2 offsetMax() const;
    void SetOffsetMin(float2 offset);
    void SetOffsetMax(float2 offset);
    void SetAnchors(float2 min, float2 max);
    // Fills the parent: anchors (0,0)-(1,1), pivot centred, no offsets.
    void Stretch();
    // Size along both axes without changing the anchors (sizeDelta for coinciding anchors).
    void SetSize(float2 size);

    // Layout results (canvas layout pass): the rectangle in its parent's layout frame before
    // this element's scale, and the final rectangle in canvas units and in screen pixels.
    const UiRect& localRect() const { return _localRect; }
    const UiRect& canvasRect() const { return _canvasRect; }
    UiRect ScreenRect() const;
    // Canvas units to pixels, times the accumulated scale of this element and its parents.
    float2 pixelScale() const { return _pixelScale; }
    // Button feedback: a scale on top of the transform's, not seen by scale tweens.
    float feedbackScale = 1.0f;

    // The canvas this element was last laid out in (nullptr before the first layout).
    Canvas* canvas() const { return _canvas; }

private:
    friend class Canvas;
    UiRect _localRect;
    UiRect _canvasRect;
    float2 _pixelScale{1, 1};
    float2 _mapOffset{0, 0};  // layout frame of the children -> canvas units: offset + scale * p
    float2 _mapScale{1, 1};
    Canvas* _canvas = nullptr;
    int _layoutFrame = -1;
};

}  // namespace shoal
