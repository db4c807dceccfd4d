#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace shoal {

class RectTransform;
class Graphic;
class Selectable;
class ScrollView;
class Transform;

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

    ~Canvas() override;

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

    // Conversions with the last layout: canvas units (y up) to screen pixels (y down) and back.
    UiRect ToScreen(const UiRect& canvasRect) const;
    float2 ToCanvas(float2 screenPoint) const;
    float scaleFactor() const { return _scale; }
    int2 screenSize() const { return _screen; }

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void LayoutElement(RectTransform& rt, const UiRect& parentFrame, float2 parentOffset, float2 parentScale,
                              Canvas& canvas, float canvasScale);
    static void LayoutChildren(Transform& parent, const UiRect& frame, float2 mapOffset, float2 mapScale,
                               Canvas& canvas, float canvasScale);

    float _scale = 1;
    int2 _screen{0, 0};
};

}  // namespace shoal
