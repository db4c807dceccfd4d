#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/Renderer.h"

namespace shoal {

// A PNG (or any picture stb reads) from outside the game, read through SafeFile. A picture wider
// or taller than kMaxSide is refused before it is decoded, so a small file cannot ask for gigabytes.
namespace PictureFile {

inline constexpr int kMaxSide = 8192;

// Nothing, with one warning "<tag> cannot read <file>: <reason>", when it cannot be used.
std::optional<ImageRGBA> Load(const std::filesystem::path& file, std::string_view tag);

}  // namespace PictureFile
}  // namespace shoal
