#pragma once

#include <string>
#include <vector>

#include "game/GameHooks.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class PlayerTargetBehaviour;
class Rigidbody;
class SharkHead;
class SphereCollider;
class SpriteRenderer;

// The big shark of a boss level: wanders around the plane origin, chases and bites the player
// when the player is not bigger, flees when it is, and ends the level won when caught. Not a
// Shark: enemy sharks and special places do not see it.
class Boss : public Component {
public:
    // Template values.
    float TargetDistance = 10;  // trigger radius and chase range
    float BiteDistance = 5;
    float BitePower = 10;
    float MoveRadius = 100;  // half size of the square around the origin it wanders in
    float MoveSpeed = 1;
    float RotateSpeed = 1;
    float Size = 3;
    float _timerSpeed = 0;  // rate of the wandering clock; 0: a new target only on arrival
    bool HaveSkin = false;  // the template already carries its skin model

    float MoveSpeedFactor = 1;  // spurt, decays 1 % a frame
    float MoveSpeedBase = 0;    // ramp, +1 a second up to 1

    // A new wandering target around the plane origin.
    void ResetTarget();

    // The skin for `bossesBeaten` bosses beaten: the kinds in order, then the megalodon.
    static std::string SkinFor(int bossesBeaten);

    // Read by tests.
    const float3& target() const { return _target; }
    float timer() const { return _timer; }
    float rotateSpeed() const { return _rotateSpeed; }
    bool stopped() const { return _stopped; }
    bool setDark() const { return _setDark; }
    PlayerTargetBehaviour* targetShark() const { return _targetShark; }
    SphereCollider* collider() const { return _collider; }
    const std::string& skin() const { return _skin; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(SphereCollider& other) override;
    void OnTriggerStay(SphereCollider& other) override;

private:
    void Move(float dt);
    void Flee(PlayerTargetBehaviour& player, float distance);
    void Attack(PlayerTargetBehaviour& player, float distance);
    void GiveUp();
    void Contact(SphereCollider& other);

    float3 _target{0, 0, 0};
    float _timer = 0;
    float _timeToMove = 0;
    PlayerTargetBehaviour* _targetShark = nullptr;
    SharkHead* _sharkHead = nullptr;
    float _rotateSpeed = 1;
    bool _setDark = false;
    SpriteRenderer* _sprite = nullptr;
    std::vector<SpriteRenderer*> _tinted;  // every sprite of the model takes the colour
    bool _stopped = false;
    Rigidbody* _rigidbody = nullptr;
    SphereCollider* _collider = nullptr;
    std::string _skin;
};

// What the driver asks at a boss level's start and on the way back to the menu: the player
// shark keeps the boss object ("Prefab/Boss") it makes.
class BossSpawner final : public IBossSpawner {
public:
    void SpawnBoss() override;
    void RemoveBoss() override;

    static BossSpawner& Instance();
};

}  // namespace shoal
