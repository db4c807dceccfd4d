#pragma once

#include <filesystem>
#include <string>

namespace shoal {

// Where the player's files live: --data-dir, else $XDG_DATA_HOME/shoal, else ~/.local/share/shoal.
std::filesystem::path ResolvePlayerDataDirectory(const std::string& requested);

}  // namespace shoal
