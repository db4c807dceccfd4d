/*
 * Draws an element's rectangle as textured quads in screen pixels, using texture 0 and the full
 * coordinate range when there is no sprite. Draw chooses the path by type, and the paths share
 * work: a sliced image without borders falls back to the simple one, and a straight fill narrows
 * the rectangle and passes it to the sliced path when the sprite has borders. A radial fill is
 * built from strips instead. The quads go through the context's Add, so opacity and masks apply to
 * each piece.
 */
#include "platform/ui/Image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"

namespace shoal {
namespace {

ScreenQuad Quad(float2 min, float2 max, float2 uvMin, float2 uvMax, const Color& color, TextureId texture) {
    ScreenQuad q;
    q.min = min;
    q.max = max;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.color = color;
    q.texture = texture;
    return q;
}

// Texture coordinates across a screen-space rectangle (y down, uv top-left origin).
float2 UvAt(const UiRect& screen, float2 uvMin, float2 uvMax, float2 p) {
    // A point a quarter of the way across the rectangle gets the coordinate a quarter of the way
    // from uvMin to uvMax. The lower bound keeps a rectangle without extent from dividing by zero.
    const float2 f = (p - screen.min) / glm::max(screen.size(), float2(1e-6f));
    return uvMin + (uvMax - uvMin) * f;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSprite(std::string_view name) {
    _spriteName = std::string(name);
    // Cleared before the lookup, so an empty name removes the sprite without a warning and an
    // unknown one does not leave the old sprite showing.
    _sprite = nullptr;
    if (name.empty()) return;
    _sprite = UiAtlas::Default().Find(name);
    if (_sprite == nullptr) Log::Warning(fmt::format("[ui] no UI sprite \"{}\" (on {})", name, gameObject().name()));
}

void Image::SetNativeSize() {
    if (_sprite != nullptr) rectTransform().SetSize(_sprite->size);
}

void Image::Draw(UiDrawContext& context) {
    const UiRect screen = rectTransform().ScreenRect();
    if (screen.Empty()) return;
    const Color c = DrawColor(context);
    const TextureId texture = _sprite != nullptr ? UiAtlas::Default().Texture(*context.renderer) : 0;
    switch (type) {
        case Type::Simple: DrawSimple(context, screen, c, texture); break;
        case Type::Sliced: DrawSliced(context, screen, c, texture); break;
        case Type::Filled: DrawFilled(context, screen, c, texture); break;
    }
}

void Image::DrawSimple(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture) {
    UiRect r = screen;
    if (preserveAspect && _sprite != nullptr && _sprite->size.y > 0) {
        const float aspect = _sprite->size.x / _sprite->size.y;
        const float2 size = r.size();
        // The side that runs out first sets the size: a square sprite in a 200x100 rectangle has 2
        // > 1, so the height rules and it draws at 100x100, centred.
        const float2 fit = size.x / size.y > aspect ? float2(size.y * aspect, size.y) : float2(size.x, size.x / aspect);
        r.min = r.center() - fit * 0.5f;
        r.max = r.min + fit;
    }
    const float2 uv0 = _sprite != nullptr ? _sprite->uvMin : float2(0, 0);
    const float2 uv1 = _sprite != nullptr ? _sprite->uvMax : float2(1, 1);
    context.Add(Quad(r.min, r.max, uv0, uv1, color, texture));
}

void Image::DrawSliced(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture) {
    if (_sprite == nullptr || !_sprite->sliced()) {
        DrawSimple(context, screen, color, texture);
        return;
    }
    // Borders keep their size in layout units (times the element's pixel scale), shrunk to fit.
    const float2 scale = rectTransform().pixelScale();
    const float4 b = _sprite->border;  // left, bottom, right, top in sprite pixels
    float left = b.x * scale.x, right = b.z * scale.x, top = b.w * scale.y, bottom = b.y * scale.y;
    const float2 size = screen.size();
    if (left + right > size.x) {
        // Both borders shrink by the same factor, so they meet without overlapping: 30 + 30 in a
        // width of 40 gives k = 2/3 and 20 each, with nothing left for the middle.
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.y) {
        const float k = size.y / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float xs[4] = {screen.min.x, screen.min.x + left, screen.max.x - right, screen.max.x};
    const float ys[4] = {screen.min.y, screen.min.y + top, screen.max.y - bottom, screen.max.y};
    const float2 uvSize = _sprite->uvMax - _sprite->uvMin;
    // The cuts in the texture use the sprite's own pixels, not the shrunk borders, so a squeezed
    // corner still shows its whole artwork, only smaller. A border of 16 on a sprite 64 wide takes
    // a quarter of the coordinate range.
    const float us[4] = {_sprite->uvMin.x, _sprite->uvMin.x + uvSize.x * b.x / _sprite->size.x,
                         _sprite->uvMax.x - uvSize.x * b.z / _sprite->size.x, _sprite->uvMax.x};
    // Rows run from the top of the screen down, so the top border, b.w, is used first.
    const float vs[4] = {_sprite->uvMin.y, _sprite->uvMin.y + uvSize.y * b.w / _sprite->size.y,
                         _sprite->uvMax.y - uvSize.y * b.y / _sprite->size.y, _sprite->uvMax.y};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Missing borders and a squeezed-out middle leave cells without area, which need no
            // quad.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            context.Add(
                Quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color, texture));
        }
    }
}

void Image::DrawFilled(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture) {
    if (_fillAmount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadial(context, screen, color, texture);
        return;
    }
    const float2 uv0 = _sprite != nullptr ? _sprite->uvMin : float2(0, 0);
    const float2 uv1 = _sprite != nullptr ? _sprite->uvMax : float2(1, 1);
    UiRect part = screen;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = screen.width() * _fillAmount;
        // At fill 0.25 a bar from x 100 to 300 is 50 wide: origin 1 keeps 250 to 300, other
        // origins keep 100 to 150.
        if (fillOrigin == 1)
            part.min.x = screen.max.x - w;
        else
            part.max.x = screen.min.x + w;
    } else {
        const float h = screen.height() * _fillAmount;
        // Vertical origin 0 is the bottom, which is the larger screen y.
        if (fillOrigin == 1)
            part.max.y = screen.min.y + h;
        else
            part.min.y = screen.max.y - h;
    }
    // A sliced sprite (a progress pill) keeps its rounded ends at any fill.
    if (_sprite != nullptr && _sprite->sliced()) {
        DrawSliced(context, part, color, texture);
        return;
    }
    // Coordinates are measured against the full rectangle, so a growing fill uncovers the image
    // instead of stretching it.
    context.Add(
        Quad(part.min, part.max, UvAt(screen, uv0, uv1, part.min), UvAt(screen, uv0, uv1, part.max), color, texture));
}

// A pie of the image as thin horizontal strips: each strip keeps the spans of its row that lie
// inside the swept angle, so the edge is exact to a strip's height.
void Image::DrawRadial(UiDrawContext& context, const UiRect& screen, const Color& color, TextureId texture) {
    const float2 uv0 = _sprite != nullptr ? _sprite->uvMin : float2(0, 0);
    const float2 uv1 = _sprite != nullptr ? _sprite->uvMax : float2(1, 1);
    if (_fillAmount >= 1.0f) {
        context.Add(Quad(screen.min, screen.max, uv0, uv1, color, texture));
        return;
    }
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    // Angles measured clockwise on screen from the origin's direction.
    static constexpr float kOriginAngle[4] = {0.5f, 0.0f, 1.5f, 1.0f};  // bottom, right, top, left; in pi, y down
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)] * std::numbers::pi_v<float>;
    const float sweep = _fillAmount * kTau;
    const float2 c = screen.center();
    // One strip per pixel up to 256; beyond that strips get thicker, so a height of 512 gives
    // strips of 2 pixels.
    const int rows = std::clamp(static_cast<int>(std::ceil(screen.height())), 1, 256);
    const float rowHeight = screen.height() / static_cast<float>(rows);
    const auto inside = [&](float x, float y) {
        // Screen angle grows clockwise because y points down.
        float a = std::atan2(y - c.y, x - c.x) - start;
        if (!fillClockwise) a = -a;
        // The remainder keeps its sign, so negative angles are moved up by a turn to count from
        // the start. Clockwise from the bottom (0.5 pi), a point straight left is at pi - 0.5 pi,
        // a quarter turn; one straight right comes to -0.5 pi, then 1.5 pi, and is covered from
        // fill 0.75.
        a = std::fmod(a, kTau);
        if (a < 0) a += kTau;
        return a <= sweep;
    };
    for (int r = 0; r < rows; ++r) {
        const float y0 = screen.min.y + rowHeight * static_cast<float>(r);
        const float y1 = y0 + rowHeight;
        const float ym = (y0 + y1) * 0.5f;
        // Along a row the angle is monotonic, so it enters and leaves the sweep at most twice:
        // sample enough columns and merge runs.
        const int cols = std::clamp(static_cast<int>(std::ceil(screen.width())), 1, 256);
        const float colWidth = screen.width() / static_cast<float>(cols);
        int runStart = -1;
        // The extra step at k == cols counts as outside, which closes a run that reaches the right
        // edge.
        for (int k = 0; k <= cols; ++k) {
            const bool in = k < cols && inside(screen.min.x + colWidth * (static_cast<float>(k) + 0.5f), ym);
            if (in && runStart < 0) runStart = k;
            if (!in && runStart >= 0) {
                const float2 p0(screen.min.x + colWidth * static_cast<float>(runStart), y0);
                const float2 p1(screen.min.x + colWidth * static_cast<float>(k), y1);
                context.Add(Quad(p0, p1, UvAt(screen, uv0, uv1, p0), UvAt(screen, uv0, uv1, p1), color, texture));
                runStart = -1;
            }
        }
    }
}

}  // namespace shoal
