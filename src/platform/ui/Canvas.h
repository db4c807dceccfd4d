#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/scene/Component.h"

namespace shoal {

class RectTransform;
class Graphic;
class Selectable;
class ScrollView;

// The root of a screen: lays its elements out over the whole screen and draws them through
// IRenderer::DrawScreenQuads, children over parents, in child order. Layout units scale with
// the screen: the reference resolution fits the screen's width (match 0), height (1) or a
// blend between them.
class Canvas : public Component {
public:
    float2 referenceResolution{1080, 1920};
    float match = 0.5f;
    // Canvases draw in ascending order (equal orders: creation order); higher ones get presses first.
    int sortingOrder = 0;

    // Pixels per layout unit for this screen size.
    float ScaleFactor(int2 screenSize) const;
    // Lays every element out for this screen size (a canvas inside another lays out with it).
    void Layout(int2 screenSize);
    void Draw(IRenderer& renderer, int2 screenSize, std::vector<ScreenQuad>& quads);

    // Topmost element under a screen point that catches presses, with the button/toggle and the
    // scroll view it belongs to (nullptr when none). Uses the last layout.
    struct Hit {
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        ScrollView* scroll = nullptr;
    };
    Hit HitTest(float2 screenPoint) const;

    // True for a canvas inside another canvas' tree (drawn by that one).
    bool nested() const;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace shoal
