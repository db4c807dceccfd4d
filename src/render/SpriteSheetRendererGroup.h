#pragma once

#include <cstdint>
#include <vector>

#include "platform/ecs/TransformComponents.h"
#include "render/SpriteComponents.h"
#include "render/SpriteSheetRenderer.h"
#include "render/ViewRect.h"

namespace shoal {

namespace ecs {
class EntityManager;
class CommandBufferSystem;
}  // namespace ecs
class IRenderer;

// The drawing systems over the entity store, run once a frame in the simulation step: colour by
// lifetime, the particle countdown, the animation step, then cull, sort and fill for the main
// camera's view. The draw phase then issues the prepared instanced draws. Fish destroyed at this
// step's playback are still drawn once.
class SpriteSheetRendererGroup {
public:
    void Update(ecs::EntityManager& entities, ecs::CommandBufferSystem& endSimulation, float deltaTime);
    // The atlas's instanced draws of what Update prepared; returns their number.
    int Draw(IRenderer& renderer);

    // The view used by Update: the main camera's unless set here (tests, benchmarks).
    void SetView(const ViewRect& rect) {
        _fixedView = rect;
        _hasFixedView = true;
    }
    void ClearView() { _hasFixedView = false; }

    const SpriteSheetRenderer& Renderer() const { return _renderer; }

private:
    ViewRect CurrentView() const;

    SpriteSheetRenderer _renderer;
    std::vector<ecs::LocalToWorld> _positions;
    std::vector<Sprite_Data> _sprites;
    std::vector<uint32_t> _expired;
    ViewRect _fixedView;
    bool _hasFixedView = false;
};

}  // namespace shoal
