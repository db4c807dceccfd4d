/*
 * Picks the directory by falling through from the caller's choice to the temporary folder, and
 * creates nothing on disk. A non-empty request is returned as it stands, even a relative one.
 */
#include "flow/PlayerData.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/Log.h"

namespace shoal {

std::filesystem::path ResolvePlayerDataDirectory(const std::string& requested) {
    if (!requested.empty()) return requested;
    // A relative value is passed over, as the XDG rules ask: with "data" here the search moves on
    // to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "shoal";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "shoal";
    }
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    if (!ec) return current / "shoal-data";
    // No home and no working directory (it was deleted): the temporary folder, for this user.
    std::error_code tempError;
    std::filesystem::path temp = std::filesystem::temp_directory_path(tempError);
    // A relative path would need the working directory that has just failed to resolve.
    if (tempError || temp.is_relative()) temp = "/tmp";
    const std::filesystem::path fallback = temp / fmt::format("shoal-data-{}", getuid());
    Log::Warning(fmt::format("[game] no HOME, XDG_DATA_HOME or working directory ({}); player data goes to {}",
                             ec.message(), fallback.string()));
    return fallback;
}

}  // namespace shoal
