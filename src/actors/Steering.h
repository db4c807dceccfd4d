#pragma once

#include "platform/Math.h"

namespace shoal::steering {

// `from` turned towards `to` by at most `maxRadians` (both directions, any length; the result has
// unit length). Opposite directions turn about the vertical.
float3 RotateTowards(const float3& from, const float3& to, float maxRadians);

// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it allows.
quaternion LookAlong(const float3& forward, const float3& up = float3(0, 1, 0));

}  // namespace shoal::steering
