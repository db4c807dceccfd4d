#pragma once

// GLM_FORCE_CTOR_INIT (vectors and quaternions start at zero and identity) is defined for every
// file by the build: a file that met glm before this header would otherwise see other
// constructors, and the linker would keep one of the two.
#ifndef GLM_FORCE_CTOR_INIT
#error "GLM_FORCE_CTOR_INIT must be defined for every file (CMakeLists.txt)"
#endif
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

inline constexpr float kRadiansPerDegree = 0.017453292519943295f;
inline constexpr float kDegreesPerRadian = 57.29578f;

// The same colour at another opacity.
constexpr Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace shoal
