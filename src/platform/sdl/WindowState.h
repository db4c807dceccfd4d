#pragma once

#include <filesystem>

#include "platform/Math.h"

namespace shoal {

// The window's size and fullscreen flag, kept between runs in window.json of the data directory.
struct WindowState {
    static constexpr const char* kFileName = "window.json";
    static constexpr int kMinSide = 160;
    static constexpr int kMaxSide = 16384;

    int2 size{1280, 720};
    bool fullscreen = false;

    // `fallback` when the file is missing; a malformed or unreadable file logs a line and gives
    // `fallback` too. The size is clamped to kMinSide..kMaxSide and to `largest` (the largest
    // display's usable area), so a size from a monitor that is gone never opens off-screen.
    static WindowState Load(const std::filesystem::path& directory, const WindowState& fallback,
                            int2 largest = {kMaxSide, kMaxSide});
    // False (with a log line) when the file cannot be written. The size is clamped as on Load.
    bool Save(const std::filesystem::path& directory, int2 largest = {kMaxSide, kMaxSide}) const;

    static int2 Clamp(int2 size, int2 largest);
};

}  // namespace shoal
