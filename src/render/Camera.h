#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "render/ViewRect.h"

namespace shoal {

class IRenderer;

// The game's top-down camera: it hangs at its object's height above the water plane and looks
// straight down, x to the right of the screen and z up it. Its field of view is chosen so that
// the visible depth on the water is exactly 1.25 × the height, the rectangle the sprite cull uses.
class Camera : public Component {
public:
    static constexpr float kViewDepthPerHeight = 1.25f;

    // The first enabled camera; nullptr when there is none.
    static Camera* main();

    Color backgroundColor{0.09f, 0.33f, 0.52f, 1.0f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;

    float Height() const;
    float VerticalFieldOfView() const;  // radians
    float4x4 ViewMatrix() const;
    float4x4 ProjectionMatrix(float aspect) const;
    float4x4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    ViewRect VisibleRect(float aspect) const;

    // Starts the frame with this camera: clears to the background colour and sets the view.
    void Apply(IRenderer& renderer);
    // The drawable size seen by the last Apply (1280 × 720 before any).
    int2 screenSize() const { return _screenSize; }
    float aspect() const;
    // A screen pixel (origin top-left) seen on the water plane.
    float3 ScreenToWater(float2 pixel) const;

    // Leaves the registry even when the world is torn down without lifecycle calls.
    ~Camera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int2 _screenSize{1280, 720};
};

}  // namespace shoal
