#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/Renderer.h"
#include "render/AtlasSprite.h"

namespace shoal {

// The atlas as stored: a picture and a file of pixel rectangles (<assets>/atlas/Units.png and .json).
struct AtlasFiles {
    std::vector<AtlasSprite> sprites;
    ImageRGBA picture;

    // Empty on any failure, with a log line naming the file.
    static AtlasFiles Load(const std::filesystem::path& assetDirectory);
    // The rectangle file's text against a picture of this size.
    static std::vector<AtlasSprite> ParseRects(std::string_view text, int2 pictureSize);
};

}  // namespace shoal
