/*
 * Resolves a tree of UI elements into rectangles, then walks that tree to draw it or to find what
 * lies under a point. Layout has to run first: it stores rectangles, pixel scales and scale
 * mappings in the RectTransforms, and drawing and hit testing work from them. Drawing passes
 * opacity and clip down the tree; hit testing takes children backwards, so what was drawn last is
 * hit first. Layout works in canvas units with y up, and ToScreen and ToCanvas convert with the
 * screen size and scale it kept.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace shoal {
namespace {

RectTransform& EnsureRect(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

// A negative scale swaps the mapped corners, so they are sorted again per axis.
UiRect Ordered(float2 a, float2 b) {
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

void Canvas::LayoutElement(RectTransform& rt, const UiRect& parentFrame, float2 parentOffset, float2 parentScale,
                           Canvas& canvas, float canvasScale) {
    const Transform& t = rt.transform();
    const float2 amin = parentFrame.min + rt.anchorMin * parentFrame.size();
    const float2 amax = parentFrame.min + rt.anchorMax * parentFrame.size();
    // Anchors are fractions of the parent frame, and sizeDelta is added to the span between them:
    // in a frame 1000 wide, anchors 0.25 and 0.75 with sizeDelta 20 give 500 + 20 = 520. Equal
    // anchors leave sizeDelta as the whole size.
    const float2 size = (amax - amin) + rt.sizeDelta;
    const float2 pivotPos = amin + (amax - amin) * rt.pivot + rt.anchoredPosition + float2(t.localPosition);
    UiRect rect;
    rect.min = pivotPos - size * rt.pivot;
    rect.max = rect.min + size;
    const float2 s = float2(t.localScale) * rt.feedbackScale;
    const float2 mapScale = parentScale * s;
    // Chosen so that scaling leaves the pivot in place. With an identity parent, pivotPos 100 and
    // s 0.5 the offset is 50, and the pivot still maps to 50 + 0.5 * 100 = 100.
    const float2 mapOffset = parentOffset + parentScale * pivotPos * (float2(1, 1) - s);
    rt._localRect = rect;
    rt._canvasRect = Ordered(mapOffset + mapScale * rect.min, mapOffset + mapScale * rect.max);
    rt._pixelScale = glm::abs(mapScale) * canvasScale;
    rt._mapOffset = mapOffset;
    rt._mapScale = mapScale;
    rt._canvas = &canvas;
    // Children are laid out in the unscaled rectangle; the scale reaches them through the mapping,
    // or it would count twice.
    LayoutChildren(rt.transform(), rect, mapOffset, mapScale, canvas, canvasScale);
}

void Canvas::LayoutChildren(Transform& parent, const UiRect& frame, float2 mapOffset, float2 mapScale, Canvas& canvas,
                            float canvasScale) {
    for (Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        // Inactive objects are laid out as well; only destroyed ones are left out.
        if (object.destroyed()) continue;
        if (auto* rt = object.GetComponent<RectTransform>()) {
            LayoutElement(*rt, frame, mapOffset, mapScale, canvas, canvasScale);
        } else {
            // Plain objects in the tree pass their parent's rectangle on.
            LayoutChildren(*child, frame, mapOffset, mapScale, canvas, canvasScale);
        }
    }
}

namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

void DrawTree(GameObject& object, UiDrawContext& context) {
    if (!object.activeSelf() || object.destroyed()) return;
    // Opacity and clip hold for this subtree alone: they are put back at the end, so the next
    // sibling starts from its parent's values again.
    const float savedAlpha = context.alpha;
    const UiRect savedClip = context.clip;
    const bool savedClipped = context.clipped;
    if (const auto* panel = object.GetComponent<Panel>(); panel != nullptr && panel->enabled())
        context.alpha *= panel->alpha;
    if (context.alpha > 0.0f) {
        if (object.GetComponent<RectMask>() != nullptr) {
            if (const auto* rt = object.GetComponent<RectTransform>()) {
                // The clip is narrowed before the object's own graphic draws, so a mask cuts that
                // too, and nested masks leave only their overlap.
                const UiRect screen = rt->ScreenRect();
                context.clip = context.clipped ? Intersect(context.clip, screen) : screen;
                context.clipped = true;
            }
        }
        if (auto* g = object.GetComponent<Graphic>(); g != nullptr && g->enabled()) g->Draw(context);
        for (Transform* child : object.transform().children()) DrawTree(child->gameObject(), context);
    }
    context.alpha = savedAlpha;
    context.clip = savedClip;
    context.clipped = savedClipped;
}

Canvas::Hit HitTree(GameObject& object, float2 point) {
    Canvas::Hit hit;
    if (!object.activeSelf() || object.destroyed()) return hit;
    if (const auto* panel = object.GetComponent<Panel>();
        panel != nullptr && panel->enabled() && !panel->blocksRaycasts) {
        return hit;
    }
    if (object.GetComponent<RectMask>() != nullptr) {
        const auto* rt = object.GetComponent<RectTransform>();
        if (rt != nullptr && !rt->ScreenRect().Contains(point)) return hit;
    }
    const auto& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        hit = HitTree((*it)->gameObject(), point);
        if (hit.graphic != nullptr) return hit;
    }
    if (auto* g = object.GetComponent<Graphic>();
        g != nullptr && g->enabled() && g->raycastTarget && g->HitTest(point)) {
        hit.graphic = g;
    }
    return hit;
}

}  // namespace

float Canvas::ScaleFactor(int2 screenSize) const {
    // A missing size gives 1, which keeps the logarithms finite and the divisions by the scale in
    // Layout and ToCanvas valid.
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // A blend in log space, so a screen twice as wide and half as tall comes out at 1 for match 0.5.
    const float logW = std::log2(static_cast<float>(screenSize.x) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenSize.y) / referenceResolution.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // With a 1080x1920 reference and a 2160x1920 screen, logW is 1 and logH is 0: match 0 gives 2,
    // match 1 gives 1 and match 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::Layout(int2 screenSize) {
    _screen = screenSize;
    _scale = ScaleFactor(screenSize);
    RectTransform& root = EnsureRect(gameObject());
    const float2 size = float2(screenSize) / _scale;
    root._localRect = {{0, 0}, size};
    root._canvasRect = root._localRect;
    root._pixelScale = float2(_scale);
    root._mapOffset = {0, 0};
    root._mapScale = {1, 1};
    root._canvas = this;
    LayoutChildren(transform(), root._localRect, {0, 0}, {1, 1}, *this, _scale);
}

void Canvas::Draw(IRenderer& renderer, int2 screenSize, std::vector<ScreenQuad>& quads) {
    UiDrawContext context;
    context.renderer = &renderer;
    context.quads = &quads;
    context.screenSize = screenSize;
    DrawTree(gameObject(), context);
}

Canvas::Hit Canvas::HitTest(float2 screenPoint) const {
    Hit hit = HitTree(gameObject(), screenPoint);
    if (hit.graphic == nullptr) return hit;
    // The press belongs to the nearest button or toggle above the element, and to the nearest scroll view.
    for (Transform* t = &hit.graphic->transform(); t != nullptr; t = t->parent()) {
        GameObject& object = t->gameObject();
        if (hit.selectable == nullptr) {
            if (auto* s = object.GetComponent<Selectable>(); s != nullptr && s->enabled()) hit.selectable = s;
        }
        if (hit.scroll == nullptr) {
            if (auto* s = object.GetComponent<ScrollView>(); s != nullptr && s->enabled()) hit.scroll = s;
        }
        // Checked after the lookups, so a Selectable or ScrollView on the canvas object itself
        // still counts, while nothing above this canvas does.
        if (object.GetComponent<Canvas>() == this) break;
    }
    return hit;
}

bool Canvas::nested() const {
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>() != nullptr) return true;
    }
    return false;
}

UiRect Canvas::ToScreen(const UiRect& r) const {
    const float h = static_cast<float>(_screen.y);
    // Flipping y makes the upper edge the smaller one, so r.max.y yields the screen's min.y. On a
    // screen 1920 high at scale 1, y 100 to 300 becomes 1620 to 1820.
    return {{r.min.x * _scale, h - r.max.y * _scale}, {r.max.x * _scale, h - r.min.y * _scale}};
}

float2 Canvas::ToCanvas(float2 p) const {
    return {p.x / _scale, (static_cast<float>(_screen.y) - p.y) / _scale};
}

void Canvas::Awake() {
    EnsureRect(gameObject());
    UiSystem::AddCanvas(this);
}

void Canvas::Update() {
    UiSystem::ProcessInput();
}
void Canvas::OnEnable() {
    UiSystem::AddCanvas(this);
}
void Canvas::OnDisable() {}
void Canvas::OnDestroy() {
    UiSystem::RemoveCanvas(this);
}
// Also here: a world reset drops objects without lifecycle calls.
Canvas::~Canvas() {
    UiSystem::RemoveCanvas(this);
}

}  // namespace shoal
