#pragma once

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace shoal {

// The game's vocabulary types. glm's layout is plain floats, so arrays of these are SoA-friendly.
using float2 = glm::vec2;
using float3 = glm::vec3;
using float4 = glm::vec4;
using float4x4 = glm::mat4;
using quaternion = glm::quat;
using int2 = glm::ivec2;

// RGBA, each channel 0..1 (values above 1 are allowed: some sprites are tinted that way).
using Color = glm::vec4;

}  // namespace shoal
