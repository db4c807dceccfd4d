/*
 * Turns an encoded picture file into an ImageRGBA in two passes over the same bytes: the header
 * gives the size, and only an accepted size is decoded.
 */
#include "platform/PictureFile.h"

#include <fmt/format.h>
#include <stb_image.h>

#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {

std::optional<ImageRGBA> PictureFile::Load(const std::filesystem::path& file, std::string_view tag) {
    const auto encoded = SafeFile::Load(file, FileKind::Picture, {tag, "", true});
    if (!encoded) return std::nullopt;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(encoded->data());
    const int length = static_cast<int>(encoded->size());
    int w = 0, h = 0, channels = 0;
    // Reads just the header, so the side limit below is checked before memory for pixels is
    // allocated.
    if (stbi_info_from_memory(bytes, length, &w, &h, &channels) == 0) {
        Log::Warning(fmt::format("{} cannot read {}: {}", tag, file.string(), stbi_failure_reason()));
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Log::Warning(
            fmt::format("{} cannot read {}: {}x{} pixels, more than {} a side", tag, file.string(), w, h, kMaxSide));
        return std::nullopt;
    }
    // The final 4 asks for four channels whatever the file holds, which the copy below relies on:
    // at most 8192 x 8192 x 4 = 268435456 bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    if (pixels == nullptr) {
        Log::Warning(fmt::format("{} cannot read {}: {}", tag, file.string(), stbi_failure_reason()));
        return std::nullopt;
    }
    ImageRGBA image;
    image.width = w;
    image.height = h;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace shoal
