#include "screens/Vignette.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace shoal {

void Vignette::Build() {
    if (!_bands.empty()) return;
    // Band i is the ring i band widths in from the border; the rings meet without overlapping.
    for (int i = 0; i < kBands; ++i) {
        const float inset = static_cast<float>(i) * kBandWidth;
        const float depth = kBandWidth;
        const UiAnchors edges[] = {
            {{0, 0}, {1, 0}, {0.5f, 0}, {0, inset}, {-2 * inset, depth}},   // bottom
            {{0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {-2 * inset, depth}},  // top
            {{0, 0}, {0, 1}, {0, 0.5f}, {inset, 0}, {depth, -2 * inset - 2 * depth}},
            {{1, 0}, {1, 1}, {1, 0.5f}, {-inset, 0}, {depth, -2 * inset - 2 * depth}},
        };
        for (const UiAnchors& a : edges) {
            Image& band = UiBuilder::CreateImage("Band", gameObject(), a);
            band.raycastTarget = false;
            _bands.push_back(&band);
        }
    }
    SetColor(_color);
}

void Vignette::SetColor(const Color& color) {
    _color = color;
    for (size_t i = 0; i < _bands.size(); ++i) {
        const int band = static_cast<int>(i / 4);
        // Falls off with the square of the distance from the border: soft towards the middle.
        const float t = 1.0f - static_cast<float>(band) / static_cast<float>(kBands);
        Color c = color;
        c.a = color.a * t * t;
        _bands[i]->color = c;
    }
}

}  // namespace shoal
