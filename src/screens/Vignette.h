#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class Image;

// The darkened edges over the view: bands of the colour along the four edges, more opaque
// towards the border. Sits on a stretched UI element under the panels; Build makes the bands.
class Vignette final : public Component {
public:
    static constexpr int kBands = 14;
    static constexpr float kBandWidth = 12.0f;  // layout units per band

    void Build();
    // The colour of the outermost band; its alpha falls off towards the middle.
    void SetColor(const Color& color);
    const Color& color() const { return _color; }

private:
    std::vector<Image*> _bands;
    Color _color{0, 0, 0, 0.32f};
};

}  // namespace shoal
