/*
 * Multiplies panel opacities along the parent chain and kills a panel's tweens on destruction.
 */
#include "platform/ui/Panel.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace shoal {

float Panel::EffectiveAlpha() const {
    return InheritedAlpha(gameObject());
}

void Panel::OnDestroy() {
    Tweens::Kill(this);
}

float InheritedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // The walk starts at the object's own transform, so a Panel on it counts.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (const auto* panel = t->gameObject().GetComponent<Panel>()) alpha *= panel->alpha;
    }
    return alpha;
}

}  // namespace shoal
