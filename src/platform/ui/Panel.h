#pragma once

#include "platform/scene/Component.h"

namespace shoal {

// A group with one opacity (and input switches) for everything below it. Opacities multiply
// down the tree: a panel at 0.5 inside one at 0.5 draws its images at a quarter.
class Panel : public Component {
public:
    float alpha = 1.0f;
    // False: buttons and toggles below are not interactable.
    bool interactable = true;
    // False: the group lets presses through to what lies under it.
    bool blocksRaycasts = true;

    // This panel's opacity times those of the panels above it.
    float EffectiveAlpha() const;

protected:
    void OnDestroy() override;
};

// Opacity of the panels above and on `object` multiplied (1 when there are none).
float InheritedAlpha(const class GameObject& object);

}  // namespace shoal
