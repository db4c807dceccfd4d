#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"

namespace shoal {

// The UI's font: a TrueType file (the CJK one) read through SafeFile, opened by FreeType and
// rasterised on demand into one glyph texture. Rasterising is the same on every backend, so a
// headless run measures text as a window does.
class Font {
public:
    struct Location {
        std::filesystem::path file;
        int index = 0;  // face inside a collection (.ttc)
    };

    // A glyph at one pixel size: its place in the glyph texture and its box around the pen.
    struct Glyph {
        float2 uvMin{0, 0};
        float2 uvMax{0, 0};
        float2 offset{0, 0};  // top-left corner from the pen on the baseline, pixels, y down
        float2 size{0, 0};    // pixels
        float advance = 0;    // pixels
        bool empty = true;    // nothing to draw (space)
    };

    // SHOAL_FONT if set, else LocateSystem.
    static std::optional<Location> Locate();
    // Fontconfig's match for "sans-serif:lang=zh-cn" when it covers zh-cn.
    static std::optional<Location> LocateSystem();
    // The game's font, located and loaded on first use. A SHOAL_FONT that does not load is refused
    // with a log line and the system's font is used instead; an empty font (text measures, draws
    // nothing) with a log line when there is none.
    static Font& Default();
    static void Reset();  // tests

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False, with a log line, for a file that is not a regular file, over 32 MB, or not a usable
    // scalable font with a Unicode map (a damaged file included); the font is then empty.
    bool Load(const Location& location);
    bool Loaded() const { return _info != nullptr; }
    const Location& location() const { return _location; }

    // Metrics at a pixel size (the height from the highest ascent to the lowest descent).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;  // negative: below the baseline
    float LineHeight(float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    bool HasGlyph(char32_t codepoint) const;

    // Rasterised at round(pixelSize) (1..256). Glyphs the font lacks draw as its missing-glyph box.
    const Glyph& GetGlyph(char32_t codepoint, float pixelSize);

    // A small solid block of the glyph texture (strike lines drawn in the same batch as glyphs).
    float2 whiteUv() const { return _whiteUv; }

    // The glyph texture on this renderer, uploaded when glyphs were added since the last call.
    TextureId Texture(IRenderer& renderer);
    const ImageRGBA& AtlasImage() const { return _atlas; }
    // Changes when the glyph texture was cleared for space: cached glyph places are stale then.
    int atlasGeneration() const { return _generation; }

private:
    struct Info;
    bool Place(int width, int height, int2& at);
    void ClearAtlas();

    Location _location;
    std::vector<unsigned char> _data;
    std::unique_ptr<Info> _info;
    ImageRGBA _atlas;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    int2 _shelf{1, 1};  // next free x, top of the current shelf
    int _shelfHeight = 0;
    int _generation = 0;
    bool _dirty = true;
    IRenderer* _renderer = nullptr;
    TextureId _texture = 0;
    int _textureSize = 0;
    float2 _whiteUv{0, 0};
};

}  // namespace shoal
