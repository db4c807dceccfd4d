#include "render/AtlasFiles.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"

namespace shoal {

std::vector<AtlasSprite> AtlasFiles::ParseRects(std::string_view text, int2 pictureSize) {
    std::vector<AtlasSprite> sprites;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_array() ||
        pictureSize.x <= 0 || pictureSize.y <= 0) {
        Log::Warning("[atlas] sprite rectangles do not parse");
        return sprites;
    }
    const float w = static_cast<float>(pictureSize.x);
    const float h = static_cast<float>(pictureSize.y);
    for (const nlohmann::json& s : root["sprites"]) {
        const bool valid = s.is_object() && s.contains("name") && s["name"].is_string() && s.contains("x") &&
                           s["x"].is_number() && s.contains("y") && s["y"].is_number() && s.contains("w") &&
                           s["w"].is_number() && s.contains("h") && s["h"].is_number();
        if (!valid) {
            Log::Warning("[atlas] malformed sprite rectangle skipped");
            continue;
        }
        const float x = s["x"].get<float>();
        const float y = s["y"].get<float>();
        const float sw = s["w"].get<float>();
        const float sh = s["h"].get<float>();
        if (sw <= 0 || sh <= 0 || x < 0 || y < 0 || x + sw > w || y + sh > h) {
            Log::Warning(fmt::format("[atlas] sprite outside the picture skipped: {}", s["name"].get<std::string>()));
            continue;
        }
        // The file counts rows from the top like the picture; rectangles count from the bottom.
        sprites.push_back({s["name"].get<std::string>(), float4(sw / w, sh / h, x / w, (h - y - sh) / h), {sw, sh}});
    }
    return sprites;
}

AtlasFiles AtlasFiles::Load(const std::filesystem::path& assetDirectory) {
    AtlasFiles files;
    const std::filesystem::path png = assetDirectory / "atlas" / "Units.png";
    const std::filesystem::path rects = assetDirectory / "atlas" / "Units.json";

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warning(fmt::format("[atlas] cannot read {}: {}", png.string(), stbi_failure_reason()));
        return files;
    }
    files.picture.width = width;
    files.picture.height = height;
    files.picture.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);

    std::ifstream in(rects, std::ios::binary);
    if (!in) {
        Log::Warning(fmt::format("[atlas] cannot read {}", rects.string()));
        return files;
    }
    std::ostringstream text;
    text << in.rdbuf();
    files.sprites = ParseRects(text.str(), {width, height});
    return files;
}

}  // namespace shoal
