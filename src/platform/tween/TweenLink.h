#pragma once

#include "platform/scene/Component.h"

namespace shoal {

// Put on an object by the tween factories: the object's tweens end with it, whether it is
// destroyed in the game or dropped at once by a world reset.
class TweenLink final : public Component {
public:
    ~TweenLink() override;
    static void Ensure(GameObject& object);
};

}  // namespace shoal
