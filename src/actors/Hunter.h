#pragma once

#include <string>
#include <vector>

#include "actors/Shark.h"
#include "game/GameBoosterType.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace shoal {

class GameObject;
class SphereCollider;
class SpriteRenderer;

// An enemy shark: wanders around its start point, hunts fish where a school is crowded, grows
// with every fish, and attacks the player when at least as big or flees when smaller. The map's
// cells create them from "Prefab/Hunter" and set their kind before they wake.
class Hunter : public Shark {
public:
    // Set by the boosters: every hunter treats the player as bigger; hunters' turning and
    // swimming are multiplied.
    static inline bool IgnorePlayerSize = false;
    static inline float TimeScale = 1;

    // Template values (the sensing radius base, the bite) and what size makes of speed.
    float TargetDistance = 10;
    float BiteDistance = 5;
    float BitePower = 10;
    float MoveSpeed = 1;
    float RotateSpeed = 1;
    // The special sharks: no attack (read by nobody), no fishing (no eating, growing, recolouring).
    bool NoAttack = false;
    bool NoFishing = false;
    GameBoosterType Booster = GameBoosterType::None;

    // The spurt (decays 1 % a frame), its cool-down, and the ramp after a bite.
    float MoveSpeedFactor = 1;
    float MoveSpeedDelay = 2;
    float MoveSpeedBase = 0;
    bool HaveSkin = false;  // the skin model was made by SetSkin

    Hunter() = default;
    ~Hunter() override;

    // Kind 0-5 on the map (skin and speed multipliers); any other kind is the megalodon.
    void SetType(int type);
    // Makes the skin model at once (the special sharks).
    void SetSkin(std::string skin);
    // Size from the fish eaten, speed and turning from size, model scale and trigger radius.
    void UpdateSizeAndSpeed();
    // A new wandering target (or the player), only once a second has passed since the last one.
    void ResetTarget();
    // The edible or the dangerous colour, once the hunter has lived 2 s.
    void CheckIfPlayerBigger();
    // A random spurt when the cool-down is over.
    void CheckUpdateMoveSpeedFactor();
    // The flocking system's reports: a crowded spot to hunt, a fish that died.
    void MaxBoidsForPosition(int num, const float3& position, const float3& obstaclePosition);
    void KilledBoidTypeAt(int group, int type, const float3& position);

    // Read by tests and the map.
    int type() const { return _type; }
    const float3& target() const { return _target; }
    float timer() const { return _timer; }
    float timeToMove() const { return _timeToMove; }
    float rotateSpeed() const { return _rotateSpeed; }
    bool eaten() const { return _eaten; }
    bool stopped() const { return _stopped; }
    bool setDark() const { return _setDark; }
    Shark* playerShark() const { return _playerShark; }
    SphereCollider* collider() const { return _collider; }
    GameObject* fishObject() const { return _fishObject; }
    bool listensToFlock() const { return _maxBoidsToken != 0 || _killedToken != 0; }
    // The booster kinds' analytics place: "boost_fat", "boost_stop", "boost_coins".
    static std::string BoosterLocation(GameBoosterType booster);

    // The kinds' skin names and multipliers.
    struct Kind {
        const char* skin;
        float speed;
        float boostSpeedMax;
        float angleMove;
    };
    static const Kind& KindOf(int type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(SphereCollider& other) override;
    void OnTriggerStay(SphereCollider& other) override;

private:
    void MakeSkinModel();
    void Subscribe();
    void Unsubscribe();
    void Move(float dt);
    void DealWithPlayer(Shark& player);
    void Flee(Shark& player, float distance);
    void Attack(Shark& player, float distance);
    void BeEaten(Shark& player);
    void Contact(SphereCollider& other, bool enter);
    bool PlayerIsBigger(const Shark& player) const;
    void TweenSprite(const Color& to);
    static Shark* PlayerOf(SphereCollider& other);

    float3 _target{0, 0, 0};
    float _timer = 0;
    float _timeToMove = 0;
    Shark* _playerShark = nullptr;
    float _rotateSpeed = 1;
    bool _setDark = false;
    SpriteRenderer* _sprite = nullptr;
    std::vector<SpriteRenderer*> _tinted;  // every sprite of the model takes the colour
    bool _stopped = false;
    int _type = 0;
    bool _eaten = false;
    SphereCollider* _collider = nullptr;
    GameObject* _fishObject = nullptr;
    float _checkTime = 0;
    float _sharkSpeed = 1;
    float _sharkBoostSpeedMax = 1;
    float _sharkAngleMove = 1;
    float3 _startPosition{0, 0, 0};
    // A bite that killed the player switched the trigger off; the next target choice must come.
    bool _awaitingChoice = false;
    EventToken _maxBoidsToken = 0;
    EventToken _killedToken = 0;
};

}  // namespace shoal
