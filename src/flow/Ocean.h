#pragma once

#include <memory>

#include "actors/EnvTemplates.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class FlockWorld;
class IRenderer;
class SpriteSheetRendererGroup;

// The fish world of the game scene: the flock's entity store and its simulation step, the drawing
// of the fish and the world's sprites under the main camera, and the colour themes' hooks (the
// camera's clear colour, the sea's mask, the repaint of the fish).
class Ocean : public Component {
public:
    Ocean();
    ~Ocean() override;

    static constexpr const char* kStepName = "ocean";

    // How far under the water the floor lies (the map puts it there), and how it is seen: the
    // sea's colour darkened by kFloorShade, covering kFloorHaze of the floor's own.
    static constexpr float kFloorDepth = EnvTemplates::kFloorDepth;
    static constexpr float kFloorShade = 0.62f;
    static constexpr float kFloorHaze = 0.56f;
    static constexpr float kFloorReach = 230.0f;  // half the widest floor sprite (a cell's ground)
    static Color FloorWater(const Color& sea);    // `sea`: the colour the camera clears to

    FlockWorld& world() const { return *_world; }
    int64_t alive() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Simulate(float dt);
    void Draw(IRenderer& renderer);
    void InstallThemeHooks();
    void RemoveFrameSteps();

    std::unique_ptr<FlockWorld> _world;
    std::unique_ptr<SpriteSheetRendererGroup> _group;
    float4 _cameraClear{1, 1, 1, 1};
    float4 _mask{0, 0, 0, 0};
};

}  // namespace shoal
