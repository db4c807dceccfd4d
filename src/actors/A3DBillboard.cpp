/*
 * Turns the object each frame to the main camera's viewing direction, not towards the camera's
 * position. The X and Y modes first take out the part of that direction along the object's own
 * axis, so the axis stays where it is.
 */
#include "actors/A3DBillboard.h"

#include "actors/Steering.h"
#include "platform/scene/Transform.h"
#include "render/Camera.h"

namespace shoal {

void A3DBillboard::Awake() {
    DefaultRotation = transform().rotation();
}

void A3DBillboard::Update() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const float3 f = camera->transform().forward();
    const float3 u = camera->transform().up();
    Transform& t = transform();
    switch (Axis) {
        case PivotAxis::Free: t.SetRotation(steering::LookAlong(f, u)); break;
        case PivotAxis::X: {
            const float3 r = t.right();
            const float3 along = f - r * glm::dot(f, r);
            // A camera looking along the axis leaves nothing to normalise, so the last rotation
            // stays.
            if (glm::length(along) < 1e-6f) return;
            const float3 n = glm::normalize(along);
            // Forward cross right gives up: +z and +x make +y.
            t.SetRotation(steering::LookAlong(n, glm::cross(n, r)));
            break;
        }
        case PivotAxis::Y: {
            const float3 up = t.up();
            const float3 along = f - up * glm::dot(f, up);
            if (glm::length(along) < 1e-6f) return;
            t.SetRotation(steering::LookAlong(glm::normalize(along), up));
            break;
        }
    }
}

}  // namespace shoal
