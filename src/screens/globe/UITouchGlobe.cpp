/*
 * Keeps one faint globe fitted inside the floating stick's ring. LateUpdate makes it when the
 * touch controls are on and GlobeControl reports none attached, then raises that flag; when the
 * flag has dropped again, it only clears the trail.
 */
#include "screens/globe/UITouchGlobe.h"

#include "platform/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "screens/globe/GlobeView.h"
#include "world/GlobeControl.h"

namespace shoal {

UITouchGlobe& UITouchGlobe::Attach(GameObject& parent) {
    RectTransform& holder = UiBuilder::CreateElement("TouchGlobe", parent, UiAnchors::Stretch());
    return holder.gameObject().AddComponent<UITouchGlobe>();
}

void UITouchGlobe::LateUpdate() {
    if (!GlobeControl::TouchGlobeAttached() && Input::TouchControlsEnabled()) {
        if (_copy == nullptr) {
            RectTransform& element = UiBuilder::CreateElement("Globe", gameObject(), UiAnchors::Stretch());
            _copy = &element.gameObject().AddComponent<GlobeView>();
            _copy->raycastTarget = false;
        } else {
            _copy->ClearTrail();
        }
        ++_attaches;
        GlobeControl::SetTouchGlobeAttached();
    }
    if (_copy == nullptr) return;
    const Input::StickRing ring = Input::Ring();
    const bool shown = ring.shown && Input::TouchControlsEnabled();
    _copy->color.a = shown ? Opacity : 0.0f;
    if (!shown) return;
    const float r = ring.radius * Scale;
    // The rectangle is a square around the ring's centre: a ring radius of 100 gives r = 78, a
    // globe 156 across.
    _copy->PlaceOnScreen(UiRect{ring.centre - float2(r), ring.centre + float2(r)});
}

}  // namespace shoal
