/*
 * Keeps the environment atlas in its own scene-tier locator slot, filled by the first Instance
 * call.
 */
#include "render/EnvAtlas.h"

#include <memory>
#include <utility>

#include "platform/Services.h"
#include "render/AtlasFiles.h"

namespace shoal {
namespace {

struct EnvAtlasState {
    std::unique_ptr<Atlas> instance;
};

EnvAtlasState& envAtlasState() {
    return Locator<EnvAtlasState, ServiceTier::Scene>::value();
}

}  // namespace

Atlas& EnvAtlas::Instance() {
    EnvAtlasState& s = envAtlasState();
    if (!s.instance) {
        AtlasFiles files = AtlasFiles::Load(Atlas::AssetDirectory(), "Env");
        // A failed load is stored too, as an empty catalogue, so the files are not read again at
        // each call.
        s.instance = std::make_unique<Atlas>(files.sprites, std::move(files.picture));
    }
    return *s.instance;
}

void EnvAtlas::ResetInstance() {
    envAtlasState().instance.reset();
}

}  // namespace shoal
