#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/Renderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/UiRect.h"

namespace shoal::test {

// The palette colours the window tests draw and look for.
inline constexpr Color kSea{0x44 / 255.0f, 0xAF / 255.0f, 0xF2 / 255.0f, 1};
inline constexpr Color kNavy{0x00 / 255.0f, 0x2A / 255.0f, 0x46 / 255.0f, 1};
inline constexpr Color kGold{0xFF / 255.0f, 0xA1 / 255.0f, 0x00 / 255.0f, 1};

// An empty folder of this process under the system's temporary folder ("shoal-<kind>-<name>-<pid>").
inline std::filesystem::path FreshTempDir(std::string_view kind, std::string_view name) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("shoal-{}-{}-{}", kind, name, ::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A window test's backend: drawn offscreen, without sound or vsync, at a fixed size, so pictures
// are the same under Xvfb and with no display at all.
inline SdlBackendOptions OffscreenWindow(int2 size) {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.vsync = false;
    options.size = size;
    return options;
}

// How many pixels of `image` inside `rect` (screen pixels, clipped to the image) pass `test`, which
// sees each pixel's four bytes.
inline int CountPixels(const ImageRGBA& image, const UiRect& rect, const std::function<bool(const uint8_t*)>& test) {
    int n = 0;
    const int top = std::max(0, static_cast<int>(rect.min.y));
    const int bottom = std::min(image.height, static_cast<int>(rect.max.y));
    const int left = std::max(0, static_cast<int>(rect.min.x));
    const int right = std::min(image.width, static_cast<int>(rect.max.x));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
            n += test(&image.pixels[at]) ? 1 : 0;
        }
    }
    return n;
}

}  // namespace shoal::test
