/*
 * Loads an atlas from its PNG and JSON files and converts pixel rectangles into texture fractions.
 * The picture is read first because ParseRects needs its size, both to scale the rectangles and to
 * reject those that reach outside. If the picture fails, both parts stay empty; if the rectangle
 * file fails, the picture is kept without sprites.
 */
#include "render/AtlasFiles.h"

#include <fmt/format.h>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"

namespace shoal {

std::vector<AtlasSprite> AtlasFiles::ParseRects(std::string_view text, int2 pictureSize) {
    std::vector<AtlasSprite> sprites;
    const auto root = Json::Parse(text);
    if (!root || !root->is_object() || !root->contains("sprites") || !(*root)["sprites"].is_array() ||
        pictureSize.x <= 0 || pictureSize.y <= 0) {
        Log::Warning("[atlas] sprite rectangles do not parse");
        return sprites;
    }
    const float w = static_cast<float>(pictureSize.x);
    const float h = static_cast<float>(pictureSize.y);
    for (const nlohmann::json& s : (*root)["sprites"]) {
        const auto name = s.is_object() && s.contains("name") ? Json::As<std::string>(s["name"]) : std::nullopt;
        float x = 0, y = 0, sw = 0, sh = 0;
        const auto number = [&s](const char* key, float& out) {
            const auto value = s.contains(key) ? Json::As<float>(s[key]) : std::nullopt;
            if (value) out = *value;
            return value.has_value();
        };
        // The name is tested first because having one proves that s is an object. The chain stops
        // at the first field that is absent or not a number.
        if (!name || !number("x", x) || !number("y", y) || !number("w", sw) || !number("h", sh)) {
            Log::Warning("[atlas] malformed sprite rectangle skipped");
            continue;
        }
        // Touching the edge is allowed. In a 256 by 128 picture, a 64 by 32 sprite at x 192, y 0
        // passes, since 192 + 64 = 256, and becomes 0.25, 0.25, 0.75, 0.75.
        if (sw <= 0 || sh <= 0 || x < 0 || y < 0 || x + sw > w || y + sh > h) {
            Log::Warning(fmt::format("[atlas] sprite outside the picture skipped: {}", *name));
            continue;
        }
        // The file counts rows from the top like the picture; rectangles count from the bottom.
        sprites.push_back({*name, float4(sw / w, sh / h, x / w, (h - y - sh) / h), {sw, sh}});
    }
    return sprites;
}

AtlasFiles AtlasFiles::Load(const std::filesystem::path& assetDirectory) {
    return Load(assetDirectory, "Units");
}

AtlasFiles AtlasFiles::Load(const std::filesystem::path& assetDirectory, std::string_view name) {
    AtlasFiles files;
    const std::filesystem::path png = assetDirectory / "atlas" / fmt::format("{}.png", name);
    const std::filesystem::path rects = assetDirectory / "atlas" / fmt::format("{}.json", name);

    auto picture = PictureFile::Load(png, "[atlas]");
    if (!picture) return files;
    files.picture = std::move(*picture);

    const auto text = SafeFile::Load(rects, FileKind::Layout, {"[atlas]", "no sprites", true});
    if (!text) return files;
    // The size comes from files.picture because the local picture has been moved from.
    files.sprites = ParseRects(*text, {files.picture.width, files.picture.height});
    return files;
}

}  // namespace shoal
