/*
 * Turns the object about its own z axis by Speed times the frame time: 90 at 0.02 s gives 1.8
 * degrees.
 */
#include "screens/widgets/UIRotate.h"

#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace shoal {

void UIRotate::Awake() {
    _rect = GetComponent<RectTransform>();
}

void UIRotate::Update() {
    const float radians = glm::radians(Speed * Time::DeltaTime());
    Transform& t = transform();
    // Normalised so that rounding errors do not build up over many frames.
    t.localRotation = glm::normalize(t.localRotation * glm::angleAxis(radians, float3(0, 0, 1)));
}

}  // namespace shoal
