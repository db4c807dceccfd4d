#include "app/FishDemo.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "flock/BoidComponents.h"
#include "flock/BoidSystem.h"
#include "flock/FlockWorld.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ecs/TransformComponents.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlBackend.h"
#include "progression/GameColors.h"
#include "render/Atlas.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "render/SpriteSheetRendererGroup.h"
#include "render/UvFrames.h"

namespace shoal {
namespace {

constexpr float kCameraHeight = 120.0f;  // sees 150 units of water top to bottom
constexpr float kSharkSpeed = 55.0f;
constexpr float kSharkTurn = 3.0f;       // radians per second

// One kind as the demo shows it: its frames, cycle and look.
struct Kind {
    int type;
    int nameId;
    const char* animation;
    const char* prefix;
    int first;
    int last;  // inclusive; below first for a descending run
    float cycle;
    float speed;
    float baseScale;
    const char* color;
    int share;  // of every 100 fish
};

const Kind kKinds[] = {
    {0, 10, "fish", "simple_", 0, 7, 0.42f, 1.0f, 5, "#002A46", 62},
    {3, 10, "fish", "simple_", 0, 7, 0.42f, 1.3f, 6, "#FFA100", 8},
    {4, 21, "fish", "simple_", 0, 7, 0.42f, 1.4f, 6, "#CEEBFF", 5},
    {2, 20, "marlin", "marlin_", 7, 0, 0.75f, 1.6f, 8, "#002A46", 4},
    {6, 22, "bob", "bob_", 0, 9, 0.4f, 2.0f, 8, "#06303A", 4},
    {7, 23, "m", "m_", 0, 18, 0.42f, 1.6f, 7, "#0F094B", 4},
    {8, 11, "eel", "eel_", 0, 13, 0.5f, 0.8f, 13, "#0C3026", 3},
    {9, 12, "round", "r_", 0, 0, 0.5f, 0.3f, 5, "#061B45", 3},
    {10, 13, "cert", "c_", 0, 6, 0.4f, 0.8f, 4, "#002A46", 4},
    {11, 14, "flounder", "flo_", 0, 7, 0.4f, 1.3f, 6, "#06303A", 3},
};

std::vector<std::string> FrameNames(const Kind& kind) {
    std::vector<std::string> names;
    const int step = kind.last >= kind.first ? 1 : -1;
    for (int i = kind.first;; i += step) {
        names.push_back(fmt::format("{}{}", kind.prefix, i));
        if (i == kind.last) break;
    }
    return names;
}

// The demo's own draws, so a run is the same for a seed.
struct DemoRandom {
    uint32_t state;
    float Uniform() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
};

class Demo {
public:
    Demo(const FishDemoOptions& options, IBackend& backend) : _options(options), _backend(backend) {
        _random.state = static_cast<uint32_t>(options.seed * 2654435761u) | 1u;
        Atlas& atlas = Atlas::Instance();
        atlas.LoadFromJson(std::filesystem::path(SHOAL_SOURCE_DIR) / "data" / "animations.json");
        for (const Kind& kind : kKinds) {
            const std::vector<std::string> frames = FrameNames(kind);
            atlas.AddAnimation(kind.animation, frames, kind.cycle / static_cast<float>(frames.size()));
        }

        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.transform().SetPosition(float3(0, kCameraHeight, 0));
        _camera = &cameraObject.AddComponent<Camera>();
        _camera->backgroundColor = GameColors::HexToColor("#44AFF2");

        GameObject& shark = GameObject::Create("Shark");
        _shark = &shark.transform();
        auto& body = shark.AddComponent<SpriteRenderer>();
        body.SetSprite("simple_0");
        body.color = GameColors::HexToColor("#3C4A57");
        body.size = float2(24, 24);
        body.sortingOrder = 10;
        _shark->SetPosition(float3(0, 0, -60));

        _world.SetRendererGroup([this](ecs::EntityManager& entities, ecs::CommandBufferSystem& barrier, float dt) {
            _group.Update(entities, barrier, dt);
        });
        _obstacle = _world.Entities().CreateEntity(ecs::LocalToWorld{}, BoidObstacle{});
        _target = _world.Entities().CreateEntity(ecs::LocalToWorld{}, BoidTarget{});
        _eatenToken = BoidSystem::KilledBoidTypeAt.Subscribe([this](int, int, float3) { ++_eaten; });
        SpawnSchool(options.fish, float2(0, 0));
        World::Current().RunStarts();
        Input::SetTouchControlsEnabled(true);

        Engine::Hooks().simulation = [this](float dt) { Simulate(dt); };
        Engine::Hooks().draw = [this](IRenderer& renderer) { Draw(renderer); };
    }

    ~Demo() {
        BoidSystem::KilledBoidTypeAt.Unsubscribe(_eatenToken);
        Engine::Reset();
        World::Reset();
    }

    int64_t eaten() const { return _eaten; }
    int64_t alive() { return _world.Entities().Query<BoidGroup>().Count(); }

private:
    void SpawnSchool(int count, float2 centre) {
        auto& entities = _world.Entities();
        Atlas& atlas = Atlas::Instance();
        ++_schools;
        _home = centre;
        for (int i = 0; i < count; ++i) {
            const Kind& kind = PickKind(i);
            const AnimationData* animation = atlas.GetAnimation(kind.animation);
            SpriteSheetAnimation_Data frames = atlas.GetSpriteSheetAnimationData(kind.animation, 0);
            frames.currentFrame = static_cast<int32_t>(_random.Uniform() * 5);
            UvFrames list;
            for (const float2& offset : animation->Uv) list.Add(UvFrame(float4(animation->Width, animation->Height, offset)));

            Sprite_Data sprite;
            sprite.uv = frames.uv;
            sprite.offsetX = -9;
            sprite.offsetY = 14;
            sprite.color = GameColors::HexToColor(kind.color);
            sprite.scale = float3(kind.baseScale * (0.75f + 0.75f * _random.Uniform()));
            if (kind.type == 9) {
                sprite.scaleAnim = 1;
                sprite.scaleBase = 5 * (0.75f + 0.75f * _random.Uniform());
                sprite.scaleSpeed = 0.8f + 0.6f * _random.Uniform();
            }

            const float a = _random.Uniform() * 6.2831853f;
            ecs::LocalToWorld place;
            place.Position = float3(centre.x + (2 * _random.Uniform() - 1) * 80, 0, centre.y + (2 * _random.Uniform() - 1) * 80);
            place.Forward = float3(std::sin(a), 0, std::cos(a));
            place.Right = float3(std::cos(a), 0, -std::sin(a));
            const BoidGroup group{_schools, kind.type, kind.nameId, 0, kind.speed, centre.x, centre.y, 1.0f};
            entities.CreateEntity(Boid{42}, group, place, sprite, frames, list);
        }
    }

    const Kind& PickKind(int i) const {
        int slot = i % 100;
        for (const Kind& kind : kKinds) {
            if (slot < kind.share) return kind;
            slot -= kind.share;
        }
        return kKinds[0];
    }

    // The stick turns the shark; with no hand on it, it cruises through the school on its own.
    void Steer(float dt) {
        float2 wish = Input::Stick();
        if (glm::length(wish) < 0.05f) {
            const float t = static_cast<float>(Time::TimeSinceStart());
            // Loops through the newest school's home, where the fish gather.
            const float3 goal(_home.x + std::sin(t * 0.7f) * 45, 0, _home.y + std::sin(t * 1.4f) * 35);
            const float3 to = goal - _shark->position();
            wish = glm::length(to) > 1 ? glm::normalize(float2(to.x, to.z)) : float2(0);
        }
        if (glm::length(wish) > 0.05f) {
            const float want = std::atan2(wish.x, wish.y);
            float turn = std::remainder(want - _heading, 6.2831853f);
            turn = std::clamp(turn, -kSharkTurn * dt, kSharkTurn * dt);
            _heading += turn;
        }
        const float speed = kSharkSpeed * std::max(0.35f, std::min(1.0f, glm::length(wish)));
        const float3 forward(std::sin(_heading), 0, std::cos(_heading));
        _shark->SetPosition(_shark->position() + forward * speed * dt);
        _shark->SetRotation(glm::angleAxis(_heading, float3(0, 1, 0)));
    }

    void Simulate(float dt) {
        Steer(dt);
        const float3 p = _shark->position();
        const float3 forward(std::sin(_heading), 0, std::cos(_heading));
        auto& entities = _world.Entities();
        ecs::LocalToWorld shark = ecs::LocalToWorld::FromTRS(p, _shark->rotation(), float3(1));
        entities.SetComponent(_obstacle, shark);
        // The school is drawn towards a point just behind the shark, so it trails it into its jaws.
        shark.Position = p - forward * 25.0f;
        entities.SetComponent(_target, shark);

        // The camera trails the shark.
        const float3 eye = _camera->transform().position();
        const float3 wanted(p.x, kCameraHeight, p.z);
        _camera->transform().SetPosition(eye + (wanted - eye) * std::min(1.0f, dt * 2.5f));

        _world.Step(dt);
        if (alive() < _options.fish / 2) {
            SpawnSchool(_options.fish / 2, float2(p.x, p.z) + float2(forward.x, forward.z) * 120.0f);
        }
        if (Time::FrameCount() % 300 == 0) {
            Log::Message(fmt::format("[demo] eaten: {} alive: {}", _eaten, alive()));
        }
    }

    void Draw(IRenderer& renderer) {
        _camera->Apply(renderer);
        // The fish, then the scene sprites over them (the shark).
        _group.Draw(renderer);
        SpriteRenderer::DrawAll(renderer, Atlas::Instance().GetMaterial(0), _camera->VisibleRect(_camera->aspect()));
        renderer.EndFrame();
    }

    FishDemoOptions _options;
    IBackend& _backend;
    DemoRandom _random{1};
    FlockWorld _world;
    SpriteSheetRendererGroup _group;
    Camera* _camera = nullptr;
    Transform* _shark = nullptr;
    float _heading = 0;
    float2 _home{0, 0};
    ecs::Entity _obstacle{};
    ecs::Entity _target{};
    EventToken _eatenToken = 0;
    int64_t _eaten = 0;
    int _schools = 0;
};

// The player's data directory: window.json is kept there.
std::filesystem::path DataDirectory(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "shoal";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share" / "shoal";
    return {};
}

int RunFrames(const FishDemoOptions& options, IBackend& backend, SdlBackend* window) {
    Demo demo(options, backend);
    if (!options.screenshot.empty()) {
        // A fixed number of steps, every one drawn, the last one captured: the same picture every run.
        const int64_t frames = std::max<int64_t>(1, options.frames < 0 ? 120 : options.frames);
        for (int64_t f = 1; f <= frames && !Engine::QuitRequested(); ++f) {
            if (f == frames && window) window->RequestScreenshot(options.screenshot);
            Engine::Step(backend, true);
        }
    } else {
        RunLimits limits;
        limits.maxFrames = options.frames < 0 && options.headless ? 600 : options.frames;
        Engine::Run(backend, limits);
    }
    std::cout << fmt::format("{{\"fish\":{},\"frames\":{},\"eaten\":{},\"alive\":{}}}", options.fish, Time::FrameCount(),
                             demo.eaten(), demo.alive())
              << '\n';
    return 0;
}

}  // namespace

int RunFishDemo(const FishDemoOptions& options) {
    Time::Reset();
    Atlas::ResetInstance();
    BoidSystem::ResetStatics();
    if (options.headless) {
        HeadlessBackend backend;
        return RunFrames(options, backend, nullptr);
    }
    SdlBackendOptions window;
    window.title = "Shoal: fish";
    if (options.screenshot.empty()) {
        window.dataDir = DataDirectory(options.dataDir);
    } else {
        // Screenshots are always 1280 × 720 and never wait for the display.
        window.vsync = false;
        window.audio = false;
    }
    SdlBackend backend(window);
    if (!backend.Ok()) {
        Log::Warning("[demo] no window: see the lines above");
        return 1;
    }
    return RunFrames(options, backend, &backend);
}

}  // namespace shoal
