/*
 * Keeps the actor atlas in a scene-tier locator slot that the first Instance call fills, and lets
 * ByPath turn an atlas path into its catalogue, loading it if needed.
 */
#include "render/ActorAtlas.h"

#include <memory>
#include <utility>

#include "platform/Services.h"
#include "render/AtlasFiles.h"

namespace shoal {
namespace {

struct ActorAtlasState {
    std::unique_ptr<Atlas> instance;
};

ActorAtlasState& actorAtlasState() {
    return Locator<ActorAtlasState, ServiceTier::Scene>::value();
}

}  // namespace

Atlas& ActorAtlas::Instance() {
    ActorAtlasState& s = actorAtlasState();
    if (!s.instance) {
        AtlasFiles files = AtlasFiles::Load(Atlas::AssetDirectory(), "Actors");
        s.instance = std::make_unique<Atlas>(files.sprites, std::move(files.picture));
    }
    return *s.instance;
}

// References from earlier Instance calls dangle after this, so callers must fetch the atlas again.
void ActorAtlas::ResetInstance() {
    actorAtlasState().instance.reset();
}

Atlas* ActorAtlas::ByPath(std::string_view path) {
    if (path == Atlas::kAtlasPath) return &Atlas::Instance();
    if (path == kAtlasPath) return &Instance();
    return nullptr;
}

}  // namespace shoal
