/*
 * Keeps a registry of enabled cameras and turns a camera's object position into the matrices and
 * the water rectangle of a view from straight above. The lifecycle calls add and remove the
 * camera, and Camera::main() hands out the front entry. Apply() belongs at the start of a frame,
 * as it records the drawable size that aspect() and ScreenToWater() work from.
 */
#include "render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/Renderer.h"
#include "platform/scene/Transform.h"

namespace shoal {
namespace {

std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& cameras = enabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

Camera* Camera::main() {
    const auto& cameras = enabledCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    // Erasing first keeps a camera in the list once; one that is enabled again moves to the back.
    Forget(this);
    enabledCameras().push_back(this);
}
Camera::~Camera() {
    Forget(this);
}
void Camera::OnDisable() {
    Forget(this);
}
void Camera::OnDestroy() {
    Forget(this);
}

float Camera::Height() const {
    return glm::abs(transform().position().y);
}

float Camera::VerticalFieldOfView() const {
    // Half the depth over the height is the tangent of the half angle: 0.625, so about 64 degrees
    // in all.
    return 2.0f * std::atan(kViewDepthPerHeight * 0.5f);
}

float Camera::aspect() const {
    return _screenSize.y > 0 ? static_cast<float>(_screenSize.x) / static_cast<float>(_screenSize.y) : 1.0f;
}

float4x4 Camera::ViewMatrix() const {
    // World x goes to view x, world z to view y, and the depth runs down the world's y axis.
    // Seen from above with z up the screen, x then points right as the game expects.
    const float3 p = transform().position();
    float4x4 view(0.0f);
    view[0] = float4(1, 0, 0, 0);
    view[1] = float4(0, 0, 1, 0);
    view[2] = float4(0, 1, 0, 0);
    view[3] = float4(-p.x, -p.z, -p.y, 1);
    return view;
}

float4x4 Camera::ProjectionMatrix(float aspectRatio) const {
    // Keeps the water inside the far plane from great heights: at 1500 the plane lies at 3000
    // instead of the default 2000.
    const float farPlane = std::max(farClipPlane, Height() * 2.0f);
    return glm::perspective(VerticalFieldOfView(), aspectRatio, nearClipPlane, farPlane);
}

ViewRect Camera::VisibleRect(float aspectRatio) const {
    return ViewRect::FromCamera(transform().position(), aspectRatio);
}

void Camera::Apply(IRenderer& renderer) {
    _screenSize = renderer.ScreenSize();
    renderer.BeginFrame(backgroundColor);
    renderer.SetViewProjection(ViewProjection(aspect()));
}

float3 Camera::ScreenToWater(float2 pixel) const {
    const ViewRect rect = VisibleRect(aspect());
    const float u = _screenSize.x > 0 ? pixel.x / static_cast<float>(_screenSize.x) : 0.5f;
    const float v = _screenSize.y > 0 ? pixel.y / static_cast<float>(_screenSize.y) : 0.5f;
    // Pixel y grows downwards while z grows up the screen, so v counts down from zMax.
    return float3(rect.xMin + u * (rect.xMax - rect.xMin), 0.0f, rect.zMax - v * (rect.zMax - rect.zMin));
}

}  // namespace shoal
