#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/Renderer.h"
#include "render/AtlasSprite.h"

namespace shoal {

// An atlas as stored: a picture and a file of pixel rectangles (<assets>/atlas/<name>.png and .json).
struct AtlasFiles {
    std::vector<AtlasSprite> sprites;
    ImageRGBA picture;

    // "Units"; empty on any failure, with a log line naming the file.
    static AtlasFiles Load(const std::filesystem::path& assetDirectory);
    // The atlas stored under `name` ("Units", "Actors").
    static AtlasFiles Load(const std::filesystem::path& assetDirectory, std::string_view name);
    // The rectangle file's text against a picture of this size.
    static std::vector<AtlasSprite> ParseRects(std::string_view text, int2 pictureSize);
};

}  // namespace shoal
