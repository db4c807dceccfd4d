#pragma once

#include <filesystem>

#include "platform/Math.h"

namespace shoal {

// The window's size and fullscreen flag, kept between runs in window.json of the data directory.
struct WindowState {
    static constexpr const char* kFileName = "window.json";

    int2 size{1280, 720};
    bool fullscreen = false;

    // `fallback` when the file is missing; a malformed file logs a line and gives `fallback` too.
    static WindowState Load(const std::filesystem::path& directory, const WindowState& fallback);
    // False (with a log line) when the file cannot be written.
    bool Save(const std::filesystem::path& directory) const;
};

}  // namespace shoal
