#pragma once

#include "platform/scene/Component.h"

namespace shoal {

// A body the game moves itself (kinematic, no gravity): what makes a sphere trigger on the same
// object, or below it, take part in contacts with triggers that have no body (markers, places,
// creatures). Two triggers without a body never meet.
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace shoal
