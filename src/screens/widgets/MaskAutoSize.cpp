/*
 * Fits its object to the view in LateUpdate, by stretching a RectTransform or else by scaling the
 * transform to the camera's visible range.
 */
#include "screens/widgets/MaskAutoSize.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "render/Camera.h"

namespace shoal {

void MaskAutoSize::LateUpdate() {
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        rect->Stretch();
        transform().localScale = float3(1);
        return;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const ViewRect view = camera->VisibleRect(camera->aspect());
    // A view of x -20 to 20 and z -10 to 10 gives the scale (40, 1, 20).
    transform().localScale = float3(view.xMax - view.xMin, 1, view.zMax - view.zMin);
}

}  // namespace shoal
