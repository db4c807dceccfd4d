/*
 * Finds a font, opens it with FreeType, and serves metrics and glyphs rasterised on demand into
 * one shared atlas. Load tests a file before accepting it, and a null _info marks an empty font,
 * for which sizes and advances fall back to fixed fractions of the pixel size. GetGlyph caches by
 * codepoint and rounded size, packs new bitmaps through Place, and clears the whole atlas when one
 * no longer fits, which raises the generation. Texture uploads pending pixels, so glyphs requested
 * after it reach the renderer only on its next call.
 */
#include "platform/ui/Font.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"

namespace shoal {
namespace {
// At namespace scope and above the registration: a function's static made at first use would be
// destroyed before the reset that runs at exit, which would then free it a second time.
std::unique_ptr<Font> g_defaultFont;
[[maybe_unused]] const bool kFontResetRegistered = Services::Register("Font", &Font::Reset, ServiceTier::Scene);
}  // namespace

// The face FreeType opened over the file's bytes (which Font keeps alive). Metrics follow the
// font's horizontal header: a pixel size is the height from its ascender to its descender.
struct Font::Info {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;  // font units
    int descent = 0;
    int lineGap = 0;
    int pixels = 0;  // the size the face is set to now

    ~Info() {
        // The face goes first because it belongs to the library. Either can be null when Load gave
        // up part way.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // Pixels per font unit. With ascent 880 and descent -120, size 20 gives 20 / 1000 = 0.02, so
    // an advance of 500 units is 10 pixels. Load refuses faces whose ascender is not above the
    // descender, which keeps the divisor positive.
    float Scale(float pixelSize) const { return pixelSize / static_cast<float>(ascent - descent); }
    bool SetPixels(int size) {
        if (size == pixels) return true;
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        // FreeType takes sizes in 26.6 fixed point, hence 64 units per pixel. REAL_DIM applies the
        // height to ascender minus descender, which matches Scale; another request type would make
        // bitmaps disagree with the metrics.
        request.height = static_cast<FT_Long>(size) * 64;
        if (FT_Request_Size(face, &request) != 0) return false;
        pixels = size;
        return true;
    }
};

namespace {

constexpr int kAtlasStart = 1024;
constexpr int kAtlasMax = 2048;
constexpr int kPadding = 1;

std::unique_ptr<Font>& DefaultFont() {
    return g_defaultFont;
}

uint64_t Key(char32_t codepoint, int pixels) {
    // The size takes the low 16 bits, which PixelSize's limit of 256 fits easily. Codepoint 0x41
    // at 32 pixels gives 0x410020.
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixels);
}

int PixelSize(float size) {
    // Nearby sizes share one cached bitmap: 15.6 and 16.3 both become 16. Zero and negative sizes
    // become 1, and 300 becomes 256.
    return std::clamp(static_cast<int>(std::lround(size)), 1, 256);
}

}  // namespace

std::optional<Font::Location> Font::Locate() {
    // An empty variable counts as unset. A path given this way opens face 0 of its file.
    if (const char* env = std::getenv("SHOAL_FONT"); env != nullptr && *env != '\0') {
        return Location{env, 0};
    }
    return LocateSystem();
}

std::optional<Font::Location> Font::LocateSystem() {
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
            // The string belongs to the match pattern, so it is copied into the Location before
            // that pattern is destroyed.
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
        // The object is stored before loading, so a failed search is not repeated on later calls;
        // the empty font stays until Reset.
        font = std::make_unique<Font>();
        auto location = Locate();
        // A font named by SHOAL_FONT that does not load leaves the system's font to try.
        if (location && !font->Load(*location) && std::getenv("SHOAL_FONT") != nullptr) {
            location = LocateSystem();
            // Load records its location even when it fails, which lets this spot the system
            // offering the file that was just refused, and skip a second attempt.
            if (location && location->file == font->location().file) location.reset();
            if (location && !font->Load(*location)) location.reset();
        }
        if (!location) {
            // Reached when no candidate was found or the fallback failed too. A system font that
            // fails at the first attempt keeps its location and lands in neither branch, as Load
            // has already logged the reason.
            Log::Warning("[ui] no font covering zh-cn found (set SHOAL_FONT to a .ttf/.ttc); texts will not draw");
        } else if (font->Loaded()) {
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
// Defined here, where Info is complete, as unique_ptr needs to delete it. Members die in reverse
// order of declaration, so _info closes its face before _data frees the bytes.
Font::~Font() = default;

bool Font::Load(const Location& location) {
    // The old face reads from _data, so it must close before the bytes are cleared.
    _info.reset();
    _data.clear();
    _glyphs.clear();
    ClearAtlas();
    _location = location;
    const FileContents file = SafeFile::Read(location.file, FileKind::Font);
    if (!file.ok()) {
        Log::Warning(fmt::format("[ui] cannot use font {}: {}", location.file.string(), file.problem));
        return false;
    }
    _data.assign(file.bytes.begin(), file.bytes.end());
    // Built in a local and moved into _info only after every check passes, so a non-null _info
    // means a usable face.
    auto info = std::make_unique<Info>();
    const char* problem = nullptr;
    if (FT_Init_FreeType(&info->library) != 0) {
        problem = "FreeType did not start";
    } else if (_data.empty() || FT_New_Memory_Face(info->library, _data.data(), static_cast<FT_Long>(_data.size()),
                                                   location.index, &info->face) != 0) {
        problem = "not a font, or damaged";
    } else if (!FT_IS_SCALABLE(info->face) || info->face->num_glyphs <= 0 || info->face->units_per_EM == 0 ||
               info->face->ascender <= info->face->descender) {
        problem = "no usable outlines or metrics";
    } else if (FT_Select_Charmap(info->face, FT_ENCODING_UNICODE) != 0) {
        problem = "no Unicode character map";
    } else {
        info->ascent = info->face->ascender;
        info->descent = info->face->descender;
        // The face's height is its baseline distance. A height of 1200 over an extent of 1000
        // leaves a gap of 200; a height below the extent gives 0, not a negative gap.
        info->lineGap = std::max(0, info->face->height - (info->ascent - info->descent));
        // A damaged file can open and still fail on its glyphs: draw one before trusting it.
        FT_ULong probe = FT_Get_Char_Index(info->face, U'中') != 0 ? U'中' : U'A';
        const FT_UInt index = FT_Get_Char_Index(info->face, probe);
        if (index == 0 || !info->SetPixels(32) ||
            FT_Load_Glyph(info->face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
            FT_Render_Glyph(info->face->glyph, FT_RENDER_MODE_LIGHT) != 0) {
            problem = "its glyphs do not load";
        }
    }
    if (problem != nullptr) {
        Log::Warning(
            fmt::format("[ui] cannot use font {} (face #{}): {}", location.file.string(), location.index, problem));
        // Same order as at the top: close the face, then free the bytes it reads.
        info.reset();
        _data.clear();
        return false;
    }
    _info = std::move(info);
    return true;
}

float Font::Ascent(float pixelSize) const {
    // With no font, 0.8 above and 0.2 below the baseline add up to the full size that LineHeight
    // returns.
    if (!_info) return pixelSize * 0.8f;
    return static_cast<float>(_info->ascent) * _info->Scale(pixelSize);
}

float Font::Descent(float pixelSize) const {
    if (!_info) return -pixelSize * 0.2f;
    return static_cast<float>(_info->descent) * _info->Scale(pixelSize);
}

float Font::LineHeight(float pixelSize) const {
    if (!_info) return pixelSize;
    return static_cast<float>(_info->ascent - _info->descent + _info->lineGap) * _info->Scale(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    if (!_info || !FT_HAS_KERNING(_info->face)) return 0;
    FT_Vector kern{};
    if (FT_Get_Kerning(_info->face, FT_Get_Char_Index(_info->face, left), FT_Get_Char_Index(_info->face, right),
                       FT_KERNING_UNSCALED, &kern) != 0) {
        return 0;
    }
    // Unscaled kerning is in font units, so it scales like the other metrics: -50 units at 0.02
    // moves the pair 1 pixel closer.
    return static_cast<float>(kern.x) * _info->Scale(pixelSize);
}

bool Font::HasGlyph(char32_t codepoint) const {
    return _info && FT_Get_Char_Index(_info->face, codepoint) != 0;
}

void Font::ClearAtlas() {
    // Keeps the current width, so a caller grows the atlas by setting the width first.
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
    // Packing resumes right of the solid block, at x = 6, y = 1, on a shelf already 4 high so that
    // the next shelf starts below the block.
    _shelf = {kPadding + 4 + kPadding, kPadding};
    _shelfHeight = 4;
    // Signals that every position handed out before is stale, including after Load.
    ++_generation;
    _dirty = true;
}

// Packs left to right in rows, each as tall as its tallest glyph, with a pixel of padding between
// neighbours. In a 1024 atlas, a width of 20 at x = 1010 needs 1031, so it opens a new row. On
// false, `at` is untouched.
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
    // Index 0, for a codepoint the font lacks, is not an error: it draws the missing-glyph box.
    const FT_UInt index = FT_Get_Char_Index(_info->face, codepoint);
    // The advance unhinted, from the font's units: text measures the same at every size.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(_info->face, index, FT_LOAD_NO_SCALE, &advance) == 0) {
        glyph.advance = static_cast<float>(advance) * _info->Scale(static_cast<float>(pixels));
    }
    // Light hinting sharpens the rows and leaves the widths alone.
    if (!_info->SetPixels(pixels) || FT_Load_Glyph(_info->face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(_info->face->glyph, FT_RENDER_MODE_LIGHT) != 0) {
        // The failure is cached as an empty glyph that keeps its advance, so text still spaces
        // correctly and the load is not retried.
        return _glyphs.emplace(key, glyph).first->second;
    }
    const FT_GlyphSlot slot = _info->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        int2 at;
        if (!Place(w, h, at)) {
            // Full: start over (bigger once). Texts notice the new generation and lay out again.
            if (_atlas.width < kAtlasMax) {
                // Only the size changes here; ClearAtlas reallocates the pixels to match it. At
                // the maximum size the atlas is just emptied.
                _atlas.width = _atlas.height = kAtlasMax;
            }
            Log::Message(fmt::format("[ui] glyph texture full, cleared ({}x{})", _atlas.width, _atlas.height));
            ClearAtlas();
            if (!Place(w, h, at)) return kNone;
        }
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            // A negative pitch means rows are stored bottom up. With 3 rows and pitch -8, the top
            // row starts at byte 16.
            if (bitmap.pitch < 0) row = bitmap.buffer + static_cast<ptrdiff_t>(h - 1 - y) * -bitmap.pitch;
            for (int x = 0; x < w; ++x) {
                const size_t dst = (static_cast<size_t>(at.y + y) * _atlas.width + static_cast<size_t>(at.x + x)) * 4;
                // Only alpha is written; the colour stays the white that ClearAtlas filled in.
                _atlas.pixels[dst + 3] = row[x];
            }
        }
        const int x0 = slot->bitmap_left;
        // FreeType measures bitmap_top upwards from the baseline while offsets run downwards: a
        // top of 20 becomes -20.
        const int y0 = -slot->bitmap_top;
        const float2 atlasSize(static_cast<float>(_atlas.width), static_cast<float>(_atlas.height));
        glyph.uvMin = float2(at) / atlasSize;
        glyph.uvMax = float2(at + int2(w, h)) / atlasSize;
        glyph.offset = float2(static_cast<float>(x0), static_cast<float>(y0));
        glyph.size = float2(static_cast<float>(w), static_cast<float>(h));
        glyph.empty = false;
        _dirty = true;
    }
    // Map growth does not move entries, so the returned reference lasts until the atlas is next
    // cleared, which a later GetGlyph or Load can do.
    return _glyphs.emplace(key, glyph).first->second;
}

TextureId Font::Texture(IRenderer& renderer) {
    // A grown atlas needs a new texture, since the existing one was created at the old size.
    // Otherwise, glyphs added since the last call go up together in one update.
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
