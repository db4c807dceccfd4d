#pragma once

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

enum class PivotAxis { Free = 0, X = 1, Y = 2 };

// Turns a flat picture towards the main camera: wholly, or only about its own right or up axis.
class A3DBillboard : public Component {
public:
    PivotAxis Axis = PivotAxis::Free;        // the axes it may turn about (named apart from its type)
    quaternion DefaultRotation{1, 0, 0, 0};  // the rotation at wake-up

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace shoal
