#pragma once

#include "platform/scene/Component.h"

namespace shoal {

class Image;

// An image in the theme's background colour, a little see-through: panels that sit on the sea
// take its tone whichever theme the level has.
class UIColor final : public Component {
public:
    static constexpr float kAlpha = 0.6f;

protected:
    void OnEnable() override;

private:
    Image* _image = nullptr;
};

}  // namespace shoal
