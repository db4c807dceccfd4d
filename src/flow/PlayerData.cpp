#include "flow/PlayerData.h"

#include <cstdlib>

namespace shoal {

std::filesystem::path ResolvePlayerDataDirectory(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "shoal";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "shoal";
    }
    return std::filesystem::current_path() / "shoal-data";
}

}  // namespace shoal
