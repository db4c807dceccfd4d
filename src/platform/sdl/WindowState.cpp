#include "platform/sdl/WindowState.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/Log.h"

namespace shoal {
namespace {
constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;
}  // namespace

WindowState WindowState::Load(const std::filesystem::path& directory, const WindowState& fallback) {
    const auto path = directory / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fallback;
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    const bool valid = !root.is_discarded() && root.is_object() && root.contains("width") &&
                       root["width"].is_number_integer() && root.contains("height") &&
                       root["height"].is_number_integer();
    if (!valid) {
        Log::Warning(fmt::format("[window] ignoring malformed {}", path.string()));
        return fallback;
    }
    WindowState state = fallback;
    // Out-of-range sizes (a hand-edited file, a monitor that is gone) are clamped.
    state.size.x = std::clamp(root["width"].get<int>(), kMinSide, kMaxSide);
    state.size.y = std::clamp(root["height"].get<int>(), kMinSide, kMaxSide);
    if (root.contains("fullscreen") && root["fullscreen"].is_boolean())
        state.fullscreen = root["fullscreen"].get<bool>();
    return state;
}

bool WindowState::Save(const std::filesystem::path& directory) const {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const auto path = directory / kFileName;
    const auto temporary = directory / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::Warning(fmt::format("[window] cannot write {}", path.string()));
            return false;
        }
        out << nlohmann::json{{"width", size.x}, {"height", size.y}, {"fullscreen", fullscreen}}.dump(1) << '\n';
    }
    // Replace in one step, so a crash never leaves half a file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Warning(fmt::format("[window] cannot write {}: {}", path.string(), error.message()));
        return false;
    }
    return true;
}

}  // namespace shoal
