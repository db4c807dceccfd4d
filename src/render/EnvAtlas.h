#pragma once

#include <string_view>

#include "render/Atlas.h"

namespace shoal {

// The third sprite atlas, "Atlas/Env": the sea floor (rocks, corals, weed, shells, wrecks, the
// grounds schools live over, the special places) and the map's markers. Drawn by
// tools/env/make_env_atlas.py into <assets>/atlas/Env.png and .json; read from the folder
// Atlas::AssetDirectory() names, like "Atlas/Units".
class EnvAtlas {
public:
    static constexpr std::string_view kAtlasPath = "Atlas/Env";

    // Built from the atlas files on first use; empty (every name unknown) when they do not load.
    static Atlas& Instance();
    // Drops it; the next Instance() reads the files again (tests).
    static void ResetInstance();
};

}  // namespace shoal
