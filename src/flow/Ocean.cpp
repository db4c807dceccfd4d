#include "flow/Ocean.h"

#include "flock/BoidComponents.h"
#include "flock/FlockWorld.h"
#include "flock/GameFishes.h"
#include "flock/UpdateBoidsColorSystem.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"
#include "progression/GameColors.h"
#include "progression/GameOptions.h"
#include "render/ActorAtlas.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/EnvAtlas.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteSheetRendererGroup.h"

namespace shoal {

Ocean::Ocean() = default;

Ocean::~Ocean() {
    RemoveFrameSteps();
}

void Ocean::Awake() {
    _world = std::make_unique<FlockWorld>();
    _group = std::make_unique<SpriteSheetRendererGroup>();
    _world->SetRendererGroup([this](ecs::EntityManager& entities, ecs::CommandBufferSystem& barrier, float dt) {
        _group->Update(entities, barrier, dt);
    });
    Atlas& atlas = Atlas::Instance();
    atlas.LoadFromJson(Resources::DataDirectory() / "animations.json");
    _world->Spawner().SpriteUv = [](const std::string& name) { return Atlas::Instance().GetUnitsUv(name); };
    GameFishes::SetWorld(_world.get());
    UpdateBoidsColorSystem::SetPalette({[](int type) { return GameColors::GetFishColor(type); },
                                        [] { return GameOptions::LevelAllFishIsGold || GameOptions::LevelIsGold; }});

    FramePhases& phases = Engine::Phases();
    phases.Add(FramePhase::Simulation, kStepName, StepOrder::Normal,
               [this](const FrameStep& step) { Simulate(step.dt); });
    phases.Add(FramePhase::Draw, kStepName, StepOrder::Normal, [this](const FrameStep& step) { Draw(*step.renderer); });
    InstallThemeHooks();
    GameColors::New();
    GameColors::SetCameraBg();
}

void Ocean::OnDestroy() {
    RemoveFrameSteps();
    GameColors::hooks() = {};
    GameFishes::SetWorld(nullptr);
}

void Ocean::RemoveFrameSteps() {
    if (!Engine::HasPhases()) return;
    Engine::Phases().Remove(FramePhase::Simulation, kStepName);
    Engine::Phases().Remove(FramePhase::Draw, kStepName);
}

void Ocean::InstallThemeHooks() {
    GameColors::Hooks& hooks = GameColors::hooks();
    hooks.setCameraClear = [this](const Color& c) { _cameraClear = c; };
    // The sea's colour is the mask over the clear colour, as the player's background sprite does it.
    hooks.getBackgroundMask = [this]() -> std::optional<Color> { return _mask; };
    hooks.setBackgroundMask = [this](const Color& c) { _mask = c; };
    hooks.recolorFish = [this] { UpdateBoidsColorSystem::Run(_world.get()); };
}

int64_t Ocean::alive() const {
    return _world->Entities().Query<BoidGroup>().Count();
}

void Ocean::Update() {
    if (Camera* camera = Camera::main()) {
        camera->backgroundColor = glm::mix(_cameraClear, Color(float3(_mask), 1.0f), _mask.a);
    }
}

void Ocean::Simulate(float dt) {
    _world->Step(dt);
}

void Ocean::Draw(IRenderer& renderer) {
    Camera* camera = Camera::main();
    if (!camera) return;
    const ViewRect rect = camera->VisibleRect(camera->aspect());
    // The floor first, under every fish: it lies kFloorDepth below the water, where the camera
    // sees a wider rectangle, and it takes the colour of the water above it.
    const float3 eye = camera->transform().position();
    ViewRect floorRect = ViewRect::FromCamera(eye + float3(0, kFloorDepth, 0), camera->aspect());
    // The floor's things are culled by their middles, and the widest reach far past them.
    floorRect = {floorRect.xMin - kFloorReach, floorRect.xMax + kFloorReach, floorRect.zMin - kFloorReach,
                 floorRect.zMax + kFloorReach};
    SpriteRenderer::DrawFloor(renderer, EnvAtlas::Instance().GetMaterial(0), floorRect,
                              FloorWater(camera->backgroundColor));
    _group->Draw(renderer);
    SpriteRenderer::DrawAll(renderer, Atlas::Instance().GetMaterial(0), rect);
    // The sharks and creatures over the fish, and the map's markers over them.
    SpriteRenderer::DrawAll(renderer, ActorAtlas::Instance().GetMaterial(0), rect, SpriteRenderer::Sheet::Actors);
    SpriteRenderer::DrawAll(renderer, EnvAtlas::Instance().GetMaterial(0), rect, SpriteRenderer::Sheet::Marks);
}

Color Ocean::FloorWater(const Color& sea) {
    // Deeper than the sea's surface colour, and thick enough to hush the floor's own colours.
    return Color(float3(sea) * kFloorShade, kFloorHaze);
}

}  // namespace shoal
