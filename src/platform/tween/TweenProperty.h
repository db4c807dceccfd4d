#pragma once

#include "platform/Math.h"

namespace shoal {

// How a tween reads and writes the value it animates, as up to four floats. Plain function
// pointers over an object pointer: a tween stores them without allocating.
struct TweenProperty {
    float4 (*get)(void* object) = nullptr;
    void (*set)(void* object, const float4& value) = nullptr;
};

}  // namespace shoal
