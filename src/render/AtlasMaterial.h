#pragma once

#include <string>

#include "platform/Renderer.h"

namespace shoal {

// The single material every fish is drawn with: the instancing shader over the atlas picture.
class AtlasMaterial {
public:
    AtlasMaterial(std::string shader, ImageRGBA mainTexture);

    const std::string& shader() const { return _shader; }
    bool instancing() const { return true; }
    const ImageRGBA& mainTexture() const { return _mainTexture; }

    // The picture uploaded to `renderer`; uploaded on the first call for each renderer.
    TextureId Texture(IRenderer& renderer);

private:
    std::string _shader;
    ImageRGBA _mainTexture;
    IRenderer* _uploadedTo = nullptr;
    TextureId _texture = 0;
};

}  // namespace shoal
