/*
 * Draws one atlas picture as a UI element: SetSprite stores the name and checks it once, and Draw
 * uses that result every time.
 */
#include "screens/shop/SkinIcon.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/ui/RectTransform.h"
#include "render/ActorAtlas.h"
#include "screens/shop/SkinPicture.h"

namespace shoal {

void SkinIcon::SetSprite(std::string_view name) {
    _sprite = std::string(name);
    // An empty name clears the icon without a warning.
    _known = !name.empty() && ActorAtlas::Instance().HasUnits(name);
    if (!name.empty() && !_known) Log::Warning(fmt::format("[shop] no picture \"{}\" in the actors' atlas", name));
}

void SkinIcon::Draw(UiDrawContext& context) {
    if (!_known) return;
    const UiRect screen = rectTransform().ScreenRect();
    // Leaves before the division by the height below.
    if (screen.Empty()) return;
    const ActorPicture picture = ActorPictureOf(_sprite);
    const float2 size = screen.size();
    const float aspect = picture.aspect;
    // The larger size that fits is taken: with aspect 1, a 200 by 100 element gives 100 by 100,
    // limited by its height. The quad is then centred.
    const float2 fit = size.x / size.y > aspect ? float2(size.y * aspect, size.y) : float2(size.x, size.x / aspect);
    ScreenQuad quad;
    quad.min = screen.center() - fit * 0.5f;
    quad.max = quad.min + fit;
    quad.uvMin = picture.uvMin;
    quad.uvMax = picture.uvMax;
    quad.color = DrawColor(context);
    quad.texture = ActorAtlasTexture(*context.renderer);
    context.Add(quad);
}

}  // namespace shoal
