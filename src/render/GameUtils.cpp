/*
 * Builds the quad mesh that sprites are drawn with, and reads the clock and the pointer for game
 * code.
 */
#include "render/GameUtils.h"

#include <chrono>

#include "platform/Input.h"
#include "platform/Time.h"
#include "render/Camera.h"

namespace shoal {

MeshData GameUtils::GenerateQuadMesh(float width, float height) {
    MeshData mesh;
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    mesh.vertices = {{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}};
    // Both triangles wind so that their edge cross product points to −z, in agreement with the
    // normals.
    mesh.triangles = {0, 2, 1, 2, 3, 1};
    mesh.normals.assign(4, float3(0, 0, -1));
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    return mesh;
}

int64_t GameUtils::TimeCurrent() {
    using namespace std::chrono;
    return duration_cast<seconds>(Time::UtcNow().time_since_epoch()).count();
}

float3 GameUtils::GetMousePosition(bool zZero) {
    const Camera* camera = Camera::main();
    // Without an enabled camera the result is the raw pointer position in pixels, not a water
    // position.
    float3 position = camera ? camera->ScreenToWater(Input::PointerPosition()) : float3(Input::PointerPosition(), 0);
    if (zZero) position.z = 0;
    return position;
}

}  // namespace shoal
