#pragma once

#include "platform/scene/Component.h"

namespace shoal {

// A mask that covers the whole view every frame, whatever the window's shape: a UI element fills
// its canvas' screen; a world object is scaled to the rectangle of sea the main camera sees.
class MaskAutoSize final : public Component {
protected:
    void LateUpdate() override;
};

}  // namespace shoal
