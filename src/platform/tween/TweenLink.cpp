#include "platform/tween/TweenLink.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace shoal {

TweenLink::~TweenLink() {
    // Only the address is used: the object may be half torn down by now.
    Tweens::KillLinked(&gameObject());
}

void TweenLink::Ensure(GameObject& object) {
    if (object.GetComponent<TweenLink>() == nullptr) object.AddComponent<TweenLink>();
}

}  // namespace shoal
