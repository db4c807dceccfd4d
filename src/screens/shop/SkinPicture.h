#pragma once

#include <string_view>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace shoal {

// Where a sprite of the actors' atlas lies, in the UI's texture frame (top-left origin).
struct ActorPicture {
    float2 uvMin{0, 0};
    float2 uvMax{0, 0};
    float aspect = 1;  // width / height in pixels
};

// The name must be in the atlas.
ActorPicture ActorPictureOf(std::string_view sprite);
// The atlas picture on `renderer`, uploaded on first use.
TextureId ActorAtlasTexture(IRenderer& renderer);

}  // namespace shoal
