#pragma once

#include <memory>

#include "game/GameHooks.h"
#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class Camera;
class FlockWorld;
class IRenderer;
class SpriteSheetRendererGroup;
class Transform;

// The sea of the game scene until the map, the school factory and the player shark arrive: a
// camera over the water, mixed schools of every kind, and a shark that the stick steers while a
// level is played (it cruises through the school on its own at the menu). The shark eats through
// the flock's kill radius and reports each fish to the driver, as the player shark will.
class SeaPreview : public Component, public IPlayerShark {
public:
    explicit SeaPreview(int fish = 2000, uint32_t seed = 1);
    ~SeaPreview() override;

    // Its frame steps, added while it is awake: the flock's simulation step, and drawing the
    // fish and sprites under the camera's view.
    static constexpr const char* kStepName = "sea";
    void Simulate(float dt);
    void Draw(IRenderer& renderer);

    int64_t eaten() const { return _eaten; }
    int64_t alive() const;
    Camera& camera() const { return *_camera; }

    // IPlayerShark
    bool Exists() const override { return true; }
    void SetPlaying(bool playing) override;
    void ResetForLevel() override {}
    void ResetToStartPosition() override;
    void FlashColor(const Color& color, float seconds) override;

    static constexpr float kCameraHeight = 120.0f;  // 150 units of water top to bottom
    static constexpr float kEatRadius = 10.0f;      // a fish eaten this close is the shark's

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnSchool(int count, float2 centre);
    void Steer(float dt);
    void InstallThemeHooks();
    void RemoveFrameSteps();
    float Uniform();

    int _fish;
    uint32_t _seed;
    std::unique_ptr<FlockWorld> _world;
    std::unique_ptr<SpriteSheetRendererGroup> _group;
    Camera* _camera = nullptr;
    Transform* _shark = nullptr;
    Transform* _lure = nullptr;
    class SpriteRenderer* _sharkSprite = nullptr;
    class EntityMirror* _sharkMirror = nullptr;
    float _heading = 0;
    float2 _home{0, 0};
    Color _sharkColor{1, 1, 1, 1};
    Color _cameraClear{1, 1, 1, 1};
    Color _mask{0, 0, 0, 0};
    bool _playing = false;
    EventToken _eatenToken = 0;
    int64_t _eaten = 0;
    int _schools = 0;
};

}  // namespace shoal
