/*
 * Builds the stick's two textures as white images whose shape lies in alpha alone, and places them
 * as quads centred on the stick's origin and knob. One disc routine serves both images.
 */
#include "platform/input/JoystickOverlay.h"

#include <algorithm>
#include <cmath>

namespace shoal {
namespace {

// White disc or ring with a one-pixel soft edge; the colour comes from the quad.
ImageRGBA Disc(int size, float inner) {
    ImageRGBA image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    const float centre = static_cast<float>(size) * 0.5f;
    const float outer = centre - 1.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            // Alpha ramps over one pixel at the rim: for size 64, outer is 31, so d = 30.5 gives
            // 1, 31 gives 0.5 and 31.5 gives 0.
            float alpha = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            if (inner > 0) alpha *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
            image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return image;
}

}  // namespace

ImageRGBA JoystickOverlay::RingImage(int size) {
    // Size 64 gives an inner radius of 32 - 1 - 4 = 27, a band 4 pixels wide.
    return Disc(size, static_cast<float>(size) * 0.5f - 1.0f - size / 16.0f);
}

ImageRGBA JoystickOverlay::KnobImage(int size) {
    return Disc(size, 0);
}

int JoystickOverlay::Quads(const FloatingJoystick& stick, TextureId ring, TextureId knob,
                           std::array<ScreenQuad, 2>& out) {
    // An idle stick leaves out as it was, so callers must read only as many quads as the returned
    // count.
    if (!stick.Active()) return 0;
    const float r = stick.Radius();
    const float knobRadius = r * 0.45f;
    out[0] = ScreenQuad{stick.Origin() - float2(r), stick.Origin() + float2(r), {0, 0}, {1, 1}, {1, 1, 1, 0.55f}, ring};
    out[1] = ScreenQuad{
        stick.Knob() - float2(knobRadius), stick.Knob() + float2(knobRadius), {0, 0}, {1, 1}, {1, 1, 1, 0.75f}, knob};
    return 2;
}

}  // namespace shoal
