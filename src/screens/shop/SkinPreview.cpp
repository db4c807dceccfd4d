/*
 * Draws a skin's catalogue model as textured quads around the centre of the parent element's
 * rectangle. SetSkin chooses the model, Update advances the clock, and Draw combines the two,
 * using one scale for the whole model so that its parts keep their proportions.
 */
#include "screens/shop/SkinPreview.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "render/ActorAtlas.h"
#include "render/SkinArt.h"
#include "screens/shop/SkinPicture.h"

namespace shoal {

void SkinPreview::SetSkin(std::string_view id) {
    _skin = std::string(id);
    _art = SkinCatalogue::Find(id);
    if (_art == nullptr) Log::Warning(fmt::format("[shop] preview: no model for \"{}\"", id));
}

void SkinPreview::Update() {
    _time += Time::DeltaTime();
}

void SkinPreview::Draw(UiDrawContext& context) {
    // The length divides the frame height below, so a model without one is not drawn.
    if (_art == nullptr || _art->length <= 0) return;
    // The frame is the parent's: this element carries the model's own scale.
    const Transform* parent = transform().parent();
    const RectTransform* frame =
        parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : &rectTransform();
    if (frame == nullptr) frame = &rectTransform();
    const UiRect screen = frame->ScreenRect();
    if (screen.Empty()) return;
    // The tighter direction decides, with a tenth of the frame left free. A model 2 long and 1
    // wide in a frame 200 wide and 100 high gets min(45, 180) = 45 pixels per unit.
    const float scale =
        std::min(screen.size().y * 0.9f / _art->length, screen.size().x * 0.9f / std::max(_art->width, 0.01f));
    const float2 centre = screen.center();
    const TextureId texture = ActorAtlasTexture(*context.renderer);
    const Color color = DrawColor(context);
    Atlas& atlas = ActorAtlas::Instance();

    auto draw = [&](const SkinPart& part, float sway) {
        // ActorPictureOf needs a name the atlas holds, so this test has to come before it.
        if (part.sprite.empty() || !atlas.HasUnits(part.sprite)) return;
        const ActorPicture picture = ActorPictureOf(part.sprite);
        // Model y is forward (up on the screen); screen y runs down.
        const float2 mid = centre + float2(part.offset.x + sway, -part.offset.y) * scale;
        const float2 half = part.size * scale * 0.5f;
        ScreenQuad quad;
        quad.min = mid - half;
        quad.max = mid + half;
        quad.uvMin = picture.uvMin;
        quad.uvMax = picture.uvMax;
        quad.color = color;
        quad.texture = texture;
        context.Add(quad);
    };

    // Each segment sways more than the one before and a little later: a wave running to the tip.
    const size_t segments = _art->tail.size();
    const float phase = 2.0f * std::numbers::pi_v<float> * swayHertz * _time;
    // Added from the tip to the root, then body and jaw, so that parts nearer the head lie over
    // those behind.
    for (size_t i = segments; i-- > 0;) {
        // With four segments the reach runs 0.25, 0.5, 0.75, 1: only the tip gets the full
        // amplitude.
        const float reach = static_cast<float>(i + 1) / static_cast<float>(segments);
        draw(_art->tail[i], swayAmplitude * reach * std::sin(phase - 0.9f * static_cast<float>(i)));
    }
    draw(_art->body, 0);
    draw(_art->jaw, 0);
}

}  // namespace shoal
