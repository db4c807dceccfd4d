#include "platform/ui/Font.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered = Services::Register("Font", &Font::Reset, ServiceTier::Scene);
}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

namespace {

constexpr int kAtlasStart = 1024;
constexpr int kAtlasMax = 2048;
constexpr int kPadding = 1;

std::unique_ptr<Font>& DefaultFont() {
    static std::unique_ptr<Font> font;
    return font;
}

uint64_t Key(char32_t codepoint, int pixels) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixels);
}

int PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 256);
}

}  // namespace

std::optional<Font::Location> Font::Locate() {
    if (const char* env = std::getenv("SHOAL_FONT"); env != nullptr && *env != '\0') {
        return Location{env, 0};
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return std::nullopt;
    std::optional<Location> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        FcLangSet* langs = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // fontconfig answers with its best font even when none has Chinese: check it does.
        const bool coversChinese =
            FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
        if (coversChinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = Location{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

Font& Font::Default() {
    auto& font = DefaultFont();
    if (!font) {
        font = std::make_unique<Font>();
        const auto location = Locate();
        if (!location) {
            Log::Warning("[ui] no font covering zh-cn found (set SHOAL_FONT to a .ttf/.ttc); texts will not draw");
        } else if (font->Load(*location)) {
            Log::Message(fmt::format("[ui] font: {} #{}", location->file.string(), location->index));
        }
    }
    return *font;
}

void Font::Reset() {
    DefaultFont().reset();
}

Font::Font() {
    ClearAtlas();
}
Font::~Font() = default;

bool Font::Load(const Location& location) {
    _info.reset();
    _glyphs.clear();
    ClearAtlas();
    _location = location;
    std::ifstream in(location.file, std::ios::binary);
    if (!in) {
        Log::Warning(fmt::format("[ui] cannot open font {}", location.file.string()));
        return false;
    }
    _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto info = std::make_unique<Info>();
    const int offset = _data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_data.data(), location.index);
    if (offset < 0 || stbtt_InitFont(&info->font, _data.data(), offset) == 0) {
        Log::Warning(fmt::format("[ui] {} is not a font with face #{}", location.file.string(), location.index));
        _data.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&info->font, &info->ascent, &info->descent, &info->lineGap);
    _info = std::move(info);
    return true;
}

float Font::Ascent(float pixelSize) const {
    if (!_info) return pixelSize * 0.8f;
    return static_cast<float>(_info->ascent) * stbtt_ScaleForPixelHeight(&_info->font, pixelSize);
}

float Font::Descent(float pixelSize) const {
    if (!_info) return -pixelSize * 0.2f;
    return static_cast<float>(_info->descent) * stbtt_ScaleForPixelHeight(&_info->font, pixelSize);
}

float Font::LineHeight(float pixelSize) const {
    if (!_info) return pixelSize;
    const float scale = stbtt_ScaleForPixelHeight(&_info->font, pixelSize);
    return static_cast<float>(_info->ascent - _info->descent + _info->lineGap) * scale;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    if (!_info) return 0;
    const int kern = stbtt_GetCodepointKernAdvance(&_info->font, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * stbtt_ScaleForPixelHeight(&_info->font, pixelSize);
}

bool Font::HasGlyph(char32_t codepoint) const {
    return _info && stbtt_FindGlyphIndex(&_info->font, static_cast<int>(codepoint)) != 0;
}

void Font::ClearAtlas() {
    const int size = _atlas.width > 0 ? _atlas.width : kAtlasStart;
    _atlas.width = size;
    _atlas.height = size;
    _atlas.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    // White everywhere: glyph quads are tinted, coverage lives in alpha.
    for (size_t i = 0; i < _atlas.pixels.size(); i += 4) {
        _atlas.pixels[i] = _atlas.pixels[i + 1] = _atlas.pixels[i + 2] = 255;
    }
    _glyphs.clear();
    // A 4x4 solid block in the corner; its centre is sampled for lines.
    for (int y = kPadding; y < kPadding + 4; ++y) {
        for (int x = kPadding; x < kPadding + 4; ++x) _atlas.pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
    }
    _whiteUv = float2(kPadding + 2.0f, kPadding + 2.0f) / static_cast<float>(size);
    _shelf = {kPadding + 4 + kPadding, kPadding};
    _shelfHeight = 4;
    ++_generation;
    _dirty = true;
}

bool Font::Place(int width, int height, int2& at) {
    if (width + 2 * kPadding > _atlas.width || height + 2 * kPadding > _atlas.height) return false;
    if (_shelf.x + width + kPadding > _atlas.width) {
        _shelf = {kPadding, _shelf.y + _shelfHeight + kPadding};
        _shelfHeight = 0;
    }
    if (_shelf.y + height + kPadding > _atlas.height) return false;
    at = _shelf;
    _shelf.x += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, float pixelSize) {
    static const Glyph kNone{};
    const int pixels = PixelSize(pixelSize);
    const uint64_t key = Key(codepoint, pixels);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph glyph;
    if (!_info) {
        glyph.advance = static_cast<float>(pixels) * 0.5f;
        return _glyphs.emplace(key, glyph).first->second;
    }
    const float scale = stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixels));
    const int index = stbtt_FindGlyphIndex(&_info->font, static_cast<int>(codepoint));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&_info->font, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_info->font, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w > 0 && h > 0) {
        int2 at;
        if (!Place(w, h, at)) {
            // Full: start over (bigger once). Texts notice the new generation and lay out again.
            if (_atlas.width < kAtlasMax) {
                _atlas.width = _atlas.height = kAtlasMax;
            }
            Log::Message(fmt::format("[ui] glyph texture full, cleared ({}x{})", _atlas.width, _atlas.height));
            ClearAtlas();
            if (!Place(w, h, at)) return kNone;
        }
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&_info->font, coverage.data(), w, h, w, scale, scale, index);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t dst = (static_cast<size_t>(at.y + y) * _atlas.width + static_cast<size_t>(at.x + x)) * 4;
                _atlas.pixels[dst + 3] = coverage[static_cast<size_t>(y) * w + x];
            }
        }
        const float2 atlasSize(static_cast<float>(_atlas.width), static_cast<float>(_atlas.height));
        glyph.uvMin = float2(at) / atlasSize;
        glyph.uvMax = float2(at + int2(w, h)) / atlasSize;
        glyph.offset = float2(static_cast<float>(x0), static_cast<float>(y0));
        glyph.size = float2(static_cast<float>(w), static_cast<float>(h));
        glyph.empty = false;
        _dirty = true;
    }
    return _glyphs.emplace(key, glyph).first->second;
}

TextureId Font::Texture(IRenderer& renderer) {
    const bool resized = _texture != 0 && _renderer == &renderer && _textureSize != _atlas.width;
    if (_renderer != &renderer || _texture == 0 || resized) {
        _renderer = &renderer;
        _texture = renderer.CreateTexture(_atlas, true);
        _textureSize = _atlas.width;
        _dirty = false;
    } else if (_dirty) {
        renderer.UpdateTexture(_texture, _atlas);
        _dirty = false;
    }
    return _texture;
}

}  // namespace shoal
