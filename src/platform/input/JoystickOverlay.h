#pragma once

#include <array>

#include "platform/Renderer.h"
#include "platform/input/FloatingJoystick.h"

namespace shoal {

// How the floating stick looks: a thin ring where the drag began and a filled knob under the finger.
class JoystickOverlay {
public:
    static ImageRGBA RingImage(int size);
    static ImageRGBA KnobImage(int size);
    // Nothing while the stick is idle; otherwise the ring quad then the knob quad.
    static int Quads(const FloatingJoystick& stick, TextureId ring, TextureId knob, std::array<ScreenQuad, 2>& out);
};

}  // namespace shoal
