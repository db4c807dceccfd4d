#pragma once

#include <string>

#include "actors/Shark.h"
#include "game/GameHooks.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace shoal {

class Camera;
class EntityMirror;
class GameObject;
struct ObjectTemplate;
class ParticleSystem;
class SharkDirection;
class SphereCollider;
class SpriteRenderer;
class TailMotion;
class Transform;

// The shark the player steers: it drains health all the time (faster while steered), eats
// through the flock, grows with what it ate, raises the camera, and ends the level at zero
// health. Exactly one lives in the game scene; the driver reaches it through IPlayerShark.
class PlayerTargetBehaviour : public Shark, public IPlayerShark, public IBossSpawner {
public:
    PlayerTargetBehaviour();
    ~PlayerTargetBehaviour() override;

    // Scene values.
    Camera* CameraRig = nullptr;  // the follow camera; only its local position is animated
    SpriteRenderer* Mask = nullptr;
    ParticleSystem* HealthParticle = nullptr;
    GameObject* Model = nullptr;  // the skin model is made under it
    std::string BonusPrefab;      // effect templates for gold and power fish
    std::string PowerPrefab;
    float _healthDrainMin = 0;

    // Movement.
    float HealthSpend = 10;
    float Speed = 5;
    float boostSpeed = 1;
    float boostSpeedMax = 2;
    float boostPower = 1;
    float boostPowerMax = 2;
    float3 normalizeDirection{0, 0, 0};
    float3 newDirection{0, 0, 1};
    float3 posMin{-200, -200, -200};
    float3 posMax{200, 200, 200};
    float newAngle = 0;

    // Raised with false when the shark ends the level.
    Event<bool> OnEndGame;

    // The one shark of the scene (found and kept on first use).
    static PlayerTargetBehaviour* Instance();

    void UpdateFishSkin();  // the stored skin
    void UpdateFishSkin(const std::string& skin);
    void SetReviveSafeTime(float time);
    void Reset();
    void ResetPosition();
    void Revive();
    void EndGame();
    void SetBoostPower(float value) { boostPower = value; }
    void SetRandomFishColor(float time);
    void SetFishColor(const Color& color, float time);
    void KilledBoidTypeAt(int group, int type, const float3& position);

    void EatShark(Shark& shark) override;
    void BiteByShark(Shark& shark) override;
    bool UnderProtection() const override { return _reviveSafeTime > 0; }

    // The boss of a boss level.
    static void SpawnBossObject();
    static void KillBoss();
    static void EatBoss();

    // IPlayerShark: what the driver asks.
    bool Exists() const override { return true; }
    void SetPlaying(bool playing) override;
    void ResetForLevel() override { Reset(); }
    void ResetToStartPosition() override { ResetPosition(); }
    void FlashColor(const Color& color, float seconds) override { SetFishColor(color, seconds); }
    // IBossSpawner
    void SpawnBoss() override { SpawnBossObject(); }
    void RemoveBoss() override { KillBoss(); }

    // Read by tests, the HUD and the markers.
    float healthDrain() const { return _healthDrain; }
    float speedMod() const { return _speedMod; }
    float fishEatBoost() const { return _fishEatBoost; }
    float sizeCameraY() const { return _sizeCameraY; }
    float reviveSafeTime() const { return _reviveSafeTime; }
    GameObject* fishObject() const { return _fishObject; }
    SphereCollider* collider() const { return _collider; }
    bool mapCorrect() const { return _mapCorrect; }

    // The growth level for `fish` eaten: floor(5 log10(2F + 1)) / 5, at most 4.8.
    static float GrowthLevel(int fish);
    // The camera's extra height for `fish` eaten: min(floor(10 F^0.2), 140).
    static float CameraRise(int fish);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateHealthDrain();
    void SizeYReset();
    void ApplySkinValues(const std::string& skin);
    void RestoreTail();
    void Steer(float dt, const float2& stick);
    void Grow();
    void TweenModelScale(float size, float seconds);
    void Spawn(const std::string& path);

    Transform* _transform = nullptr;
    EntityMirror* _entity = nullptr;
    GameObject* _fishObject = nullptr;
    TailMotion* _fishTail = nullptr;
    float _baseWavingSpeed = 0;
    float _baseWavingRange = 0;
    SpriteRenderer* _fishRenderer = nullptr;
    GameObject* _fishBabyObject = nullptr;
    SharkDirection* _sharkDirection = nullptr;
    float _angleMove = 8;
    float _sizeCameraY = 0;
    float _checkMap = 0;
    float3 _mapCorrection{0, 0, 0};
    bool _mapCorrect = false;
    float _healthBase = 100;
    float _healthDrain = 0;
    float _speedMod = 1;
    float _fishEatBoost = 1;
    float _healthDrainFactor = 0.25f;
    SphereCollider* _collider = nullptr;
    float _reviveSafeTime = 0;
    EventToken _eatToken = 0;
    bool _playing = false;
};

}  // namespace shoal
