#pragma once

#include "platform/scene/Component.h"

namespace shoal {

// Marks the arrow inside a skin model that the player shark turns towards the stick.
class SharkDirection : public Component {};

}  // namespace shoal
