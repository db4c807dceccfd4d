#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace shoal {

class RectTransform;
class IRenderer;

// What a drawable element gets from the canvas while drawing.
struct UiDrawContext {
    IRenderer* renderer = nullptr;
    std::vector<ScreenQuad>* quads = nullptr;
    int2 screenSize{0, 0};
    float alpha = 1.0f;  // inherited from panels
    UiRect clip;         // screen pixels; quads are cut to it
    bool clipped = false;

    // Adds a quad in screen pixels, multiplied by the inherited opacity and cut to the clip.
    void Add(const ScreenQuad& quad);
};

// Base of everything a canvas draws: a colour and whether it catches presses. One per object.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void SetAlpha(float alpha) { color.a = alpha; }
    // Set by a button on its target graphic: multiplies the colour while drawing.
    Color stateTint{1, 1, 1, 1};

    RectTransform& rectTransform() const;

    // Appends this element's quads (screen pixels).
    virtual void Draw(UiDrawContext& context) = 0;
    // Presses inside the rectangle hit it; images may refine this.
    virtual bool HitTest(float2 screenPoint) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    Color DrawColor(const UiDrawContext& context) const;
};

}  // namespace shoal
