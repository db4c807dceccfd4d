/*
 * Gives drawable elements their rectangle, a press test against it and a tinted colour, and lets
 * them submit whole quads while the draw context applies inherited opacity and clipping.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace shoal {

void UiDrawContext::Add(const ScreenQuad& quad) {
    ScreenQuad q = quad;
    q.color.a *= alpha;
    if (q.color.a <= 0.0f) return;
    if (clipped) {
        if (q.max.x <= clip.min.x || q.min.x >= clip.max.x || q.max.y <= clip.min.y || q.min.y >= clip.max.y) return;
        // Cut the quad and its texture coordinates by the same fractions.
        const float2 size = q.max - q.min;
        const float2 uvSize = q.uvMax - q.uvMin;
        const float2 lo = glm::max(q.min, clip.min);
        const float2 hi = glm::min(q.max, clip.max);
        // For a quad from x 0 to 100 and a clip from 25 to 100, f0.x is 0.25 and f1.x is 1, so the
        // left quarter of the texture goes too. The lower bound on size avoids dividing by zero
        // for a quad without extent.
        const float2 f0 = (lo - q.min) / glm::max(size, float2(1e-6f));
        const float2 f1 = (hi - q.min) / glm::max(size, float2(1e-6f));
        const float2 uv0 = q.uvMin;
        q.uvMin = uv0 + uvSize * f0;
        q.uvMax = uv0 + uvSize * f1;
        q.min = lo;
        q.max = hi;
    }
    quads->push_back(q);
}

RectTransform& Graphic::rectTransform() const {
    // Every UI element has one; made here when the element was built without.
    if (auto* rect = gameObject().GetComponent<RectTransform>()) return *rect;
    return gameObject().AddComponent<RectTransform>();
}

void Graphic::Awake() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

void Graphic::OnDestroy() {
    // Both calls get this pointer while it is still valid, so running tweens and the UI system can
    // let go of it.
    Tweens::Kill(this);
    UiSystem::Forget(this);
}

bool Graphic::HitTest(float2 screenPoint) const {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    return rect != nullptr && rect->ScreenRect().Contains(screenPoint);
}

Color Graphic::DrawColor(const UiDrawContext&) const {
    return color * stateTint;
}

}  // namespace shoal
