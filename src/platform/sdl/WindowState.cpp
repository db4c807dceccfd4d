/*
 * Reads and writes the window's size and fullscreen flag as a small JSON object, with the same
 * Clamp applied on both paths, so a size outside the limits is neither opened nor stored. Load
 * returns the caller's fallback unless both width and height can be read. Save writes a temporary
 * file beside the real one and renames it over.
 */
#include "platform/sdl/WindowState.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {

// The limits are clamped first, since std::clamp is undefined when its low bound exceeds its high
// one. A largest of 100x1080 becomes 160x1080, so a size of 1280x720 gives 160x720.
int2 WindowState::Clamp(int2 size, int2 largest) {
    const int maxX = std::clamp(largest.x, kMinSide, kMaxSide);
    const int maxY = std::clamp(largest.y, kMinSide, kMaxSide);
    return {std::clamp(size.x, kMinSide, maxX), std::clamp(size.y, kMinSide, maxY)};
}

WindowState WindowState::Load(const std::filesystem::path& directory, const WindowState& fallback, int2 largest) {
    const auto path = directory / kFileName;
    const FileContents file = SafeFile::Read(path, FileKind::Settings);
    if (file.missing) return fallback;
    const auto root = file.ok() ? Json::Parse(file.bytes) : std::nullopt;
    const auto width =
        root && root->is_object() && root->contains("width") ? Json::As<int>((*root)["width"]) : std::nullopt;
    const auto height =
        root && root->is_object() && root->contains("height") ? Json::As<int>((*root)["height"]) : std::nullopt;
    if (!width || !height) {
        Log::Warning(fmt::format("[window] ignoring {} {}", file.ok() ? "malformed" : "unreadable", path.string()) +
                     (file.ok() ? "" : ": " + file.problem));
        return fallback;
    }
    const int2 saved(*width, *height);
    WindowState state = fallback;
    // Out-of-range sizes (a hand-edited file, a monitor that is gone) are clamped.
    state.size = Clamp(saved, largest);
    if (state.size != saved) {
        Log::Warning(fmt::format("[window] saved size {}x{} does not fit the largest display; opening at {}x{}",
                                 saved.x, saved.y, state.size.x, state.size.y));
    }
    state.fullscreen =
        JsonFields(*root, fmt::format("[window] {}", path.string())).Get("fullscreen", fallback.fullscreen);
    return state;
}

bool WindowState::Save(const std::filesystem::path& directory, int2 largest) const {
    // The result is not tested here: without a directory the open below fails, and that is
    // reported.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const auto path = directory / kFileName;
    const auto temporary = directory / (std::string(kFileName) + ".tmp");
    const int2 kept = Clamp(size, largest);
    // A leftover of any kind (a FIFO would block the open) goes first.
    std::filesystem::remove(temporary, error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"width", kept.x}, {"height", kept.y}, {"fullscreen", fullscreen}}.dump(1) << '\n';
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, still
        // shows in the stream state tested next.
        out.close();
        if (!out) {
            Log::Warning(fmt::format("[window] cannot write {}", path.string()));
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // Replace in one step, so a crash never leaves half a file.
    std::filesystem::rename(temporary, path, error);
    // A successful rename clears the code, so errors left by the earlier calls do not count here.
    if (error) {
        Log::Warning(fmt::format("[window] cannot write {}: {}", path.string(), error.message()));
        return false;
    }
    return true;
}

}  // namespace shoal
