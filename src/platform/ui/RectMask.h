#pragma once

#include "platform/scene/Component.h"

namespace shoal {

// Cuts the drawing of everything below this element to its rectangle (and presses outside it
// miss the children).
class RectMask : public Component {};

}  // namespace shoal
