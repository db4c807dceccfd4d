/*
 * Builds the globe_hud layout under the given element and makes its "Globe" element a GlobeView
 * that takes no raycasts; the touch globe is attached even when the layout comes out empty.
 */
#include "screens/globe/GlobeHud.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "screens/globe/GlobeView.h"
#include "screens/globe/UITouchGlobe.h"

namespace shoal::GlobeHud {

GlobeView* Attach(GameObject& hud) {
    const UiLayout layout = UiLayout::Build("globe_hud", &hud);
    UITouchGlobe::Attach(hud);
    GameObject* element = layout.empty() ? nullptr : layout.FindObject("Globe");
    if (element == nullptr) return nullptr;
    GlobeView& view = element->AddComponent<GlobeView>();
    view.raycastTarget = false;
    return &view;
}

}  // namespace shoal::GlobeHud
