/*
 * Uploads the picture for a renderer and reuses that texture until a different renderer asks; an
 * empty picture gives 0 without an upload.
 */
#include "render/AtlasMaterial.h"

#include <utility>

namespace shoal {

AtlasMaterial::AtlasMaterial(std::string shader, ImageRGBA mainTexture)
    : _shader(std::move(shader)), _mainTexture(std::move(mainTexture)) {}

TextureId AtlasMaterial::Texture(IRenderer& renderer) {
    if (_uploadedTo != &renderer) {
        _texture = _mainTexture.pixels.empty() ? 0 : renderer.CreateTexture(_mainTexture, true);
        _uploadedTo = &renderer;
    }
    return _texture;
}

}  // namespace shoal
