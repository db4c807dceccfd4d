/*
 * Runs a small sea of its own: a shark that steers by the stick or cruises by itself, a flock
 * around it and a camera that follows. Awake builds the world, registers the animations and spawns
 * the first school. After that Update moves the shark, the lure and the camera and refills the
 * flock, while the engine's Simulation and Draw phases step the world and paint it. Heading, home
 * point and sea colours are the state these steps share. The frame steps, colour hooks and kill
 * handler capture this object, so each has to be withdrawn when it goes.
 */
#include "flow/SeaPreview.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/BoidProxies.h"
#include "flock/BoidSystem.h"
#include "flock/EntityMirror.h"
#include "flock/FlockWorld.h"
#include "flow/GameBase.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/scene/GameObject.h"
#include "progression/GameColors.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteSheetRendererGroup.h"
#include "render/UvFrames.h"

namespace shoal {
namespace {

constexpr float kSharkSpeed = 55.0f;
constexpr float kSharkTurn = 3.0f;  // radians per second
constexpr float kTwoPi = 6.2831853f;
const Color kSharkBody{0x3C / 255.0f, 0x4A / 255.0f, 0x57 / 255.0f, 1.0f};

// One kind as the preview shows it: its frames, cycle and look.
struct Kind {
    FishKind type;
    int nameId;
    const char* animation;
    const char* prefix;
    int first;
    int last;  // inclusive; below first for a descending run
    float cycle;
    float speed;
    float baseScale;
    int share;  // of every 100 fish
};

// The shares add up to 100, which PickKind relies on to give each slot a kind.
const Kind kKinds[] = {
    {FishKind::Plain, 10, "fish", "simple_", 0, 7, 0.42f, 1.0f, 5, 62},
    {FishKind::Gold, 10, "fish", "simple_", 0, 7, 0.42f, 1.3f, 6, 8},
    {FishKind::Power, 21, "fish", "simple_", 0, 7, 0.42f, 1.4f, 6, 5},
    {FishKind::Marlin, 20, "marlin", "marlin_", 7, 0, 0.75f, 1.6f, 8, 4},
    {FishKind::Bob, 22, "bob", "bob_", 0, 9, 0.4f, 2.0f, 8, 4},
    {FishKind::M, 23, "m", "m_", 0, 18, 0.42f, 1.6f, 7, 4},
    {FishKind::Eel, 11, "eel", "eel_", 0, 13, 0.5f, 0.8f, 13, 3},
    {FishKind::Puffer, 12, "round", "r_", 0, 0, 0.5f, 0.3f, 5, 3},
    {FishKind::Crescent, 13, "cert", "c_", 0, 6, 0.4f, 0.8f, 4, 4},
    {FishKind::Flounder, 14, "flounder", "flo_", 0, 7, 0.4f, 1.3f, 6, 3},
};

// The end test follows the push, so both ends are included: 7 to 0 gives eight names in falling
// order, and 0 to 0 gives one. The list is never empty, so Awake can divide the cycle by its size.
std::vector<std::string> FrameNames(const Kind& kind) {
    std::vector<std::string> names;
    const int step = kind.last >= kind.first ? 1 : -1;
    for (int i = kind.first;; i += step) {
        names.push_back(fmt::format("{}{}", kind.prefix, i));
        if (i == kind.last) break;
    }
    return names;
}

// Walks the shares as consecutive ranges. For i = 165 the slot is 65; Plain takes 62 off it and
// the remaining 3 is below Gold's 8, so the fish is Gold. The choice is not random: the first 62
// fish of a school are Plain, and a smaller school has no other kind.
const Kind& PickKind(int i) {
    int slot = i % 100;
    for (const Kind& kind : kKinds) {
        if (slot < kind.share) return kind;
        slot -= kind.share;
    }
    return kKinds[0];
}

void RecolorFish(ecs::EntityManager& entities) {
    entities.Query<BoidGroup, Sprite_Data>().ForEachChunk([](const ecs::ChunkView& chunk) {
        const std::span<const BoidGroup> groups = chunk.Span<BoidGroup>();
        const std::span<Sprite_Data> sprites = chunk.Span<Sprite_Data>();
        for (size_t i = 0; i < sprites.size(); ++i) {
            // The theme colour would overwrite the alpha too, so the fish's own is kept aside and
            // put back.
            const float alpha = sprites[i].color.a;
            sprites[i].color = GameColors::GetFishColor(groups[i].type);
            sprites[i].color.a = alpha;
        }
    });
}

}  // namespace

SeaPreview::SeaPreview(int fish, uint32_t seed) : _fish(fish), _seed(seed) {}

// Removes the steps again for a preview that is destroyed without OnDestroy. The kill handler is
// dropped here and not in OnDestroy.
SeaPreview::~SeaPreview() {
    RemoveFrameSteps();
    BoidSystem::KilledBoidTypeAt.Unsubscribe(_eatenToken);
}

// A xorshift generator: a state of zero would stay zero for good, which Awake rules out. The shift
// by 8 leaves 24 bits, which a float holds exactly, so the result runs from 0 up to but not
// including 1.
float SeaPreview::Uniform() {
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) * (1.0f / 16777216.0f);
}

void SeaPreview::Awake() {
    FramePhases& phases = Engine::Phases();
    phases.Add(FramePhase::Simulation, kStepName, StepOrder::Normal,
               [this](const FrameStep& step) { Simulate(step.dt); });
    phases.Add(FramePhase::Draw, kStepName, StepOrder::Normal, [this](const FrameStep& step) { Draw(*step.renderer); });
    // Spreads neighbouring seeds apart and sets the lowest bit, so that even a seed of 0 gives
    // Uniform a non-zero state.
    _seed = _seed * 2654435761u | 1u;
    _world = std::make_unique<FlockWorld>();
    _group = std::make_unique<SpriteSheetRendererGroup>();
    _world->SetRendererGroup([this](ecs::EntityManager& entities, ecs::CommandBufferSystem& barrier, float dt) {
        _group->Update(entities, barrier, dt);
    });

    Atlas& atlas = Atlas::Instance();
    atlas.LoadFromJson(Resources::DataDirectory() / "animations.json");
    _world->Spawner().SpriteUv = [](const std::string& name) { return Atlas::Instance().GetUnitsUv(name); };
    for (const Kind& kind : kKinds) {
        const std::vector<std::string> frames = FrameNames(kind);
        // The cycle is the time for the whole run, so it is split over the frames: 0.42 s over 8
        // frames is 0.0525 s each.
        atlas.AddAnimation(kind.animation, frames, kind.cycle / static_cast<float>(frames.size()));
    }

    GameObject& cameraObject = GameObject::Create("Main Camera", &transform());
    cameraObject.transform().SetPosition(float3(0, kCameraHeight, 0));
    _camera = &cameraObject.AddComponent<Camera>();

    GameObject& shark = GameObject::Create("Shark", &transform());
    _shark = &shark.transform();
    _sharkSprite = &shark.AddComponent<SpriteRenderer>();
    _sharkSprite->SetSprite("simple_0");
    _sharkSprite->size = float2(24, 24);
    _sharkSprite->sortingOrder = 10;
    _sharkMirror = &shark.AddComponent<EntityMirror>();
    shark.AddComponent<BoidObstacleProxy>();
    _shark->SetPosition(float3(0, 0, -60));

    // The school is drawn towards a point just behind the shark, so it trails it into its jaws.
    GameObject& lure = GameObject::Create("Lure", &transform());
    _lure = &lure.transform();
    lure.AddComponent<EntityMirror>();
    lure.AddComponent<BoidTargetProxy>();

    // Each kill reported raises the count, but GameBase hears of it only while a level is played
    // and the fish died within kEatRadius of the shark. Comparing squares saves the root.
    _eatenToken = BoidSystem::KilledBoidTypeAt.Subscribe([this](int, int type, float3 position) {
        ++_eaten;
        const float3 d = position - _shark->position();
        if (_playing && glm::dot(d, d) <= kEatRadius * kEatRadius) GameBase::DoEatFish(type);
    });

    // The hooks go in before the two GameColors calls, so that colours set through them during
    // those calls arrive here. The school follows, because its fish take their colours from
    // GameColors and their frames from the animations registered above.
    InstallThemeHooks();
    GameColors::New();
    GameColors::SetCameraBg();
    SpawnSchool(_fish, float2(0, 0));
    SetPlaying(false);
}

void SeaPreview::OnDestroy() {
    RemoveFrameSteps();
    GameColors::hooks() = {};
    // This is a copy, so the change counts only once it is installed. The shark is cleared only if
    // it is still this preview, which leaves a successor's registration alone.
    GameHooks hooks = GameHooks::Current();
    if (hooks.playerShark == this) {
        hooks.playerShark = nullptr;
        GameHooks::Install(hooks);
    }
}

void SeaPreview::RemoveFrameSteps() {
    // A world torn down without lifecycle calls may outlive the engine's phases: look, don't make.
    if (!Engine::HasPhases()) return;
    Engine::Phases().Remove(FramePhase::Simulation, kStepName);
    Engine::Phases().Remove(FramePhase::Draw, kStepName);
}

void SeaPreview::InstallThemeHooks() {
    GameColors::Hooks& hooks = GameColors::hooks();
    hooks.setCameraClear = [this](const Color& c) { _cameraClear = c; };
    // The sea's colour is the mask over the clear colour, as the player's background sprite does it.
    hooks.getBackgroundMask = [this]() -> std::optional<Color> { return _mask; };
    hooks.setBackgroundMask = [this](const Color& c) { _mask = c; };
    hooks.recolorFish = [this] { RecolorFish(_world->Entities()); };
}

int64_t SeaPreview::alive() const {
    return _world->Entities().Query<BoidGroup>().Count();
}

void SeaPreview::SetPlaying(bool playing) {
    _playing = playing;
    // At the menu the shark only cruises: the flocks ignore it.
    _sharkMirror->SetMirrorActive(playing);
}

// Only position and heading are set: the next Steer turns the heading into a rotation, and Update
// brings the lure and camera along.
void SeaPreview::ResetToStartPosition() {
    _shark->SetPosition(float3(0, 0, -60));
    _heading = 0;
}

// White is the resting value, which Update reads as no tint, so a flash in pure white does not
// show.
void SeaPreview::FlashColor(const Color& color, float seconds) {
    _sharkColor = color;
    Invoke(seconds, [this] { _sharkColor = Color(1, 1, 1, 1); });
}

// Gives the school a new number and moves the home point, so the cruising shark heads for the
// newest school. `centre.y` is the world's z. The animations must be registered first, since the
// lookup's result is used unchecked.
void SeaPreview::SpawnSchool(int count, float2 centre) {
    auto& entities = _world->Entities();
    Atlas& atlas = Atlas::Instance();
    ++_schools;
    _home = centre;
    for (int i = 0; i < count; ++i) {
        const Kind& kind = PickKind(i);
        const AnimationData* animation = atlas.GetAnimation(kind.animation);
        SpriteSheetAnimation_Data frames = atlas.GetSpriteSheetAnimationData(kind.animation, 0);
        frames.currentFrame = static_cast<int32_t>(Uniform() * 5);
        UvFrames list;
        for (const float2& offset : animation->Uv)
            list.Add(UvFrame(float4(animation->Width, animation->Height, offset)));

        Sprite_Data sprite;
        sprite.uv = frames.uv;
        sprite.offsetX = -9;
        sprite.offsetY = 14;
        sprite.color = GameColors::GetFishColor(KindNumber(kind.type));
        // The factor runs from 0.75 to 1.5, so a base scale of 5 gives fish from 3.75 to 7.5.
        sprite.scale = float3(kind.baseScale * (0.75f + 0.75f * Uniform()));
        if (kind.type == FishKind::Puffer) {
            sprite.scaleAnim = 1;
            sprite.scaleBase = 5 * (0.75f + 0.75f * Uniform());
            sprite.scaleSpeed = 0.8f + 0.6f * Uniform();
        }

        const float a = Uniform() * kTwoPi;
        ecs::LocalToWorld place;
        place.Position = float3(centre.x + (2 * Uniform() - 1) * 80, 0, centre.y + (2 * Uniform() - 1) * 80);
        // An angle of 0 faces +z with +x to the right, the same convention as the shark's heading.
        place.Forward = float3(std::sin(a), 0, std::cos(a));
        place.Right = float3(std::cos(a), 0, -std::sin(a));
        const BoidGroup group{_schools, KindNumber(kind.type), kind.nameId, 0, kind.speed, centre.x, centre.y, 1.0f};
        entities.CreateEntity(Boid{42}, group, place, sprite, frames, list);
    }
}

// The stick turns the shark while a level is played; otherwise it cruises through the school.
void SeaPreview::Steer(float dt) {
    float2 wish = Input::TouchControlsEnabled() ? Input::Stick() : float2(0);
    if (glm::length(wish) < 0.05f) {
        const float t = static_cast<float>(Time::TimeSinceStart());
        // The second sine runs at twice the rate of the first, so the goal draws a figure of eight
        // around home, 45 to either side in x and 35 in z.
        const float3 goal(_home.x + std::sin(t * 0.7f) * 45, 0, _home.y + std::sin(t * 1.4f) * 35);
        const float3 to = goal - _shark->position();
        // Within one unit of the goal there is no wish, which also keeps a zero vector out of
        // normalize; the shark then holds its heading.
        wish = glm::length(to) > 1 ? glm::normalize(float2(to.x, to.z)) : float2(0);
    }
    if (glm::length(wish) > 0.05f) {
        // x comes first so that 0 means +z, matching the forward vector below.
        const float want = std::atan2(wish.x, wish.y);
        // Brings the difference into half a turn either way. From heading 3.0 to -3.0 the raw -6.0
        // becomes about 0.28, so the shark takes the short way round. This also lets the heading
        // grow without being wrapped.
        float turn = std::remainder(want - _heading, kTwoPi);
        turn = std::clamp(turn, -kSharkTurn * dt, kSharkTurn * dt);
        _heading += turn;
    }
    // The floor keeps the shark moving with no wish at all: 0.35 of 55 is 19.25 units per second,
    // and a half-pushed stick gives 27.5.
    const float speed = kSharkSpeed * std::max(0.35f, std::min(1.0f, glm::length(wish)));
    const float3 forward(std::sin(_heading), 0, std::cos(_heading));
    _shark->SetPosition(_shark->position() + forward * speed * dt);
    _shark->SetRotation(glm::angleAxis(_heading, float3(0, 1, 0)));
}

void SeaPreview::Update() {
    const float dt = Time::DeltaTime();
    // Steering comes first, so the lure and camera below work from this frame's position and
    // heading.
    Steer(dt);
    const float3 p = _shark->position();
    const float3 forward(std::sin(_heading), 0, std::cos(_heading));
    _lure->SetPosition(p - forward * 25.0f);

    // The camera trails the shark.
    const float3 eye = _camera->transform().position();
    const float3 wanted(p.x, kCameraHeight, p.z);
    // Covers a share of the gap each frame, 5% at 0.02 s. The cap at 1 stops a frame longer than
    // 0.4 s from overshooting the shark.
    _camera->transform().SetPosition(eye + (wanted - eye) * std::min(1.0f, dt * 2.5f));
    _camera->backgroundColor = glm::mix(_cameraClear, Color(float3(_mask), 1.0f), _mask.a);
    _sharkSprite->color = glm::mix(kSharkBody, _sharkColor, _sharkColor == Color(1) ? 0.0f : 0.6f);

    // Refills once fewer than half are left: with 1000 fish, 499 alive bring 500 more, centred 120
    // units ahead of the shark. With _fish at 0 or 1 the half is 0 and no refill comes.
    if (alive() < _fish / 2) {
        SpawnSchool(_fish / 2, float2(p.x, p.z) + float2(forward.x, forward.z) * 120.0f);
    }
}

void SeaPreview::Simulate(float dt) {
    _world->Step(dt);
}

// The flock is drawn first, so the shark's sprite lies over the fish.
void SeaPreview::Draw(IRenderer& renderer) {
    _group->Draw(renderer);
    SpriteRenderer::DrawAll(renderer, Atlas::Instance().GetMaterial(0), _camera->VisibleRect(_camera->aspect()));
}

}  // namespace shoal
