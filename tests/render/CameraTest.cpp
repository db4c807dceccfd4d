/*
 * Checks that drawing, culling and pointer mapping agree on which part of the water, the plane y =
 * 0, the camera shows. The fixture puts one camera in the world and runs its start, and TearDown
 * resets the world. The two mapping cases call Apply with a 1280 by 720 recorder before they ask
 * for the aspect or map a pixel.
 */
#include "render/Camera.h"

#include <gtest/gtest.h>

#include "platform/headless/RecordingRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "render/GameUtils.h"

namespace shoal {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& object = GameObject::Create("Main Camera");
        // Off the origin in x and z, so a mapping that ignored the camera's position would miss
        // the expected points.
        object.transform().SetPosition(float3(30, 120, -40));
        camera = &object.AddComponent<Camera>();
        World::Current().RunStarts();
    }
    void TearDown() override { World::Reset(); }

    // Owned by its object in the world and dangling once TearDown has run.
    Camera* camera = nullptr;
};

float3 Project(const float4x4& viewProjection, const float3& world) {
    const float4 clip = viewProjection * float4(world, 1);
    // Dividing by w gives normalised device coordinates, where the edges of the view lie at -1 and
    // 1.
    return float3(clip) / clip.w;
}

// What the camera shows on the water is exactly the rectangle the sprite cull keeps.
TEST_F(CameraTest, VisibleWaterIsTheCullRectangle) {
    ASSERT_EQ(Camera::main(), camera);
    RecordingRenderer recorder({1280, 720});
    camera->Apply(recorder);
    EXPECT_EQ(recorder.ClearColor(), camera->backgroundColor);
    const ViewRect r = camera->VisibleRect(camera->aspect());
    // Around the camera's z of -40, this height runs from -115 to 35.
    EXPECT_FLOAT_EQ(r.zMax - r.zMin, 150.0f);
    const float4x4 vp = recorder.ViewProjection();
    const float3 corner = Project(vp, float3(r.xMax, 0, r.zMax));
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);  // +x to the right
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);  // +z up the screen
    const float3 other = Project(vp, float3(r.xMin, 0, r.zMin));
    EXPECT_NEAR(other.x, -1.0f, 1e-4f);
    EXPECT_NEAR(other.y, -1.0f, 1e-4f);
    EXPECT_LT(std::abs(corner.z), 1.0f);  // within the depth range
}

TEST_F(CameraTest, ScreenPixelsMapOntoTheWater) {
    RecordingRenderer recorder({1280, 720});
    camera->Apply(recorder);
    const ViewRect r = camera->VisibleRect(camera->aspect());
    // Pixel rows count downwards while +z points up the screen, so row 0 lands on zMax.
    const float3 topLeft = camera->ScreenToWater({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, r.xMin);
    EXPECT_FLOAT_EQ(topLeft.z, r.zMax);
    const float3 centre = camera->ScreenToWater({640, 360});
    EXPECT_NEAR(centre.x, 30.0f, 1e-4f);
    EXPECT_NEAR(centre.z, -40.0f, 1e-4f);
    EXPECT_EQ(GameUtils::GetMousePosition(true).z, 0.0f);
}

TEST_F(CameraTest, DisabledCameraIsNoLongerMain) {
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace shoal
