#include "screens/shop/SkinPicture.h"

#include "render/ActorAtlas.h"

namespace shoal {

ActorPicture ActorPictureOf(std::string_view sprite) {
    Atlas& atlas = ActorAtlas::Instance();
    // The atlas measures y from the bottom; the UI from the top.
    const float4 uv = atlas.GetUnitsUv(sprite);  // width, height, x, y
    ActorPicture picture;
    picture.uvMin = float2(uv.z, 1.0f - (uv.w + uv.y));
    picture.uvMax = float2(uv.z + uv.x, 1.0f - uv.w);
    const ImageRGBA& image = atlas.GetMaterial(0).mainTexture();
    const float w = uv.x * static_cast<float>(image.width);
    const float h = uv.y * static_cast<float>(image.height);
    picture.aspect = h > 0 ? w / h : 1.0f;
    return picture;
}

TextureId ActorAtlasTexture(IRenderer& renderer) {
    return ActorAtlas::Instance().GetMaterial(0).Texture(renderer);
}

}  // namespace shoal
