#pragma once

#include <string_view>

#include "render/Atlas.h"

namespace shoal {

// The second sprite atlas, "Atlas/Actors": the shark skins in parts (body, jaw, tail segments,
// icon), the roaming creatures, the submarine and the effect particles. Drawn by
// tools/actors/make_actors_atlas.py into <assets>/atlas/Actors.png and .json; read from the
// folder Atlas::AssetDirectory() names, like "Atlas/Units".
class ActorAtlas {
public:
    static constexpr std::string_view kAtlasPath = "Atlas/Actors";

    // Built from the atlas files on first use; empty (every name unknown) when they do not load.
    static Atlas& Instance();
    // Drops it; the next Instance() reads the files again (tests).
    static void ResetInstance();

    // An atlas by its path: "Atlas/Units" or "Atlas/Actors"; nullptr for any other.
    static Atlas* ByPath(std::string_view path);
};

}  // namespace shoal
