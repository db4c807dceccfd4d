/*
 * Runs a boss that steers towards one point, _target, which its state decides: a random spot while
 * it wanders, the player while it attacks, a spot away from the player while it flees. A trigger
 * contact sets _targetShark and ends the wandering; GiveUp clears it once the player is out of
 * range. Update moves first, then picks attack or flight anew by comparing sizes. Being caught
 * sets _stopped, which silences both Update and the trigger contacts until ResetTarget clears it.
 * BossSpawner just hands its calls on to PlayerTargetBehaviour.
 */
#include "actors/Boss.h"

#include <fmt/format.h>

#include <algorithm>

#include "actors/PlayerTargetBehaviour.h"
#include "actors/SharkHead.h"
#include "actors/Steering.h"
#include "game/GameCore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "progression/CResources.h"
#include "progression/GameColors.h"
#include "progression/GameOptions.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"

namespace shoal {
namespace {

constexpr const char* kSkins[] = {"shark",         "foxshark",   "bonnethead", "hammerhead", "sawfish",
                                  "threshershark", "tigershark", "whaleshark", "megalodon"};
constexpr float kDarkSeconds = 3;
const Color kAngry{1, 0.6f, 0.6f, 1};  // the boss is tinted until it turns edible

}  // namespace

// Any count is accepted: 0 gives "shark", 8 and above "megalodon", and a negative one is clamped
// to "shark".
std::string Boss::SkinFor(int bossesBeaten) {
    const int last = static_cast<int>(std::size(kSkins)) - 1;
    return kSkins[std::clamp(bossesBeaten, 0, last)];
}

// The object wakes after the template has set its values.
void Boss::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    if (!_rigidbody) _rigidbody = &gameObject().AddComponent<Rigidbody>();
    _collider = GetComponent<SphereCollider>();
    if (!_collider) _collider = &gameObject().AddComponent<SphereCollider>();
    _collider->radius = TargetDistance;
    _stopped = false;
}

void Boss::Start() {
    if (!HaveSkin) {
        const int beaten = GameOptions::Boss();
        _skin = SkinFor(beaten);
        Log::Message(fmt::format("[boss] Boss init: {} skin:{}", beaten, _skin));
        // The model lies on the water nose along +z, so it needs no turn of its own.
        if (GameObject* model = CResources::Instantiate("Prefab/fishes/" + _skin, &transform())) {
            model->transform().localPosition = float3(0);
            model->transform().localRotation = quaternion(1, 0, 0, 0);
            model->transform().localScale = float3(Size);
        }
        _setDark = false;
    }
    // Collected after the model is made, so that its sprites are included. The fade in Flee reads
    // its colour from the first one and writes it to all.
    gameObject().GetComponentsInChildren(_tinted, true);
    _sprite = _tinted.empty() ? nullptr : _tinted.front();
    if (!HaveSkin) {
        for (SpriteRenderer* s : _tinted) s->color = kAngry;
    }
    ResetTarget();
    _sharkHead = gameObject().GetComponentInChildren<SharkHead>(true);
    _rotateSpeed = RotateSpeed;
}

// Besides choosing a spot, this drops the player, ends a stop, turns the collider back on and
// undoes the faster turning of a chase. Only x and z are random; the height stays the boss's own.
void Boss::ResetTarget() {
    const float u = Random::Range(-MoveRadius, MoveRadius);
    const float w = Random::Range(-MoveRadius, MoveRadius);
    _target = float3(u, transform().position().y, w);
    _timeToMove = Random::Range(10.0f, 20.0f);
    _targetShark = nullptr;
    _timer = 0;
    _rotateSpeed = RotateSpeed;
    if (_collider) _collider->SetEnabled(true);
    _stopped = false;
}

// ---- Every frame --------------------------------------------------------------------------

void Boss::Update() {
    if (_stopped) return;
    const float dt = Time::DeltaTime();
    // Steers by the _target left from the frame before; what is chosen below counts from the next
    // frame on.
    Move(dt);
    if (!_targetShark) {
        if (glm::distance(transform().position(), _target) <= 0.1f || _timer >= _timeToMove) ResetTarget();
        return;
    }
    PlayerTargetBehaviour& player = *_targetShark;
    const float3 at = player.transform().position();
    _target = at;
    const float d = glm::distance(transform().position(), at);
    // Equal sizes mean attack: at Size 3 it flees a player of 3.1 but bites one of 3.
    if (GameOptions::LevelIsBoss() && Size < player.Size) {
        Flee(player, d);
    } else {
        Attack(player, d);
    }
}

// The boss ignores the boosters' time scale.
void Boss::Move(float dt) {
    Transform& t = transform();
    const float3 position = t.position();
    const float3 forward = steering::RotateTowards(t.forward(), _target - position, _rotateSpeed * dt);
    t.SetRotation(steering::LookAlong(forward));
    // Ramp and spurt add up: with a full ramp, a fresh contact gives 1 + 1.2 = 2.2 times
    // MoveSpeed.
    t.SetPosition(position + forward * MoveSpeed * (MoveSpeedBase + MoveSpeedFactor) * dt);
    _timer += dt * _timerSpeed;
    MoveSpeedFactor *= 0.99f;
    MoveSpeedBase = std::min(MoveSpeedBase + dt, 1.0f);
    _rotateSpeed = glm::mix(_rotateSpeed, RotateSpeed, dt);
}

void Boss::Flee(PlayerTargetBehaviour& player, float distance) {
    // The flag lets the fade start once; without it every fleeing frame would start another tween.
    if (!_setDark) {
        if (_sprite) {
            Tweens::ColorTo([this] { return _sprite->color; },
                            [this](const Color& c) {
                                for (SpriteRenderer* s : _tinted) s->color = c;
                            },
                            GameColors::Normal(), kDarkSeconds)
                .SetTarget(this)
                .SetLink(gameObject());
        }
        _setDark = true;
    }
    const float3 at = player.transform().position();
    // The boss's offset from the player, doubled: with the player at x = 0 and the boss at 4, the
    // target is 8, straight away from the player.
    _target = at + 2.0f * (transform().position() - at);
    _rotateSpeed = 2;
    // A long flight goes in spurts: from 0.5 the factor needs about 230 frames to decay below
    // 0.05, then jumps back up.
    if (MoveSpeedFactor < 0.05f) MoveSpeedFactor = 0.5f;

    // One unit of slack: with a TargetDistance of 10, a fleeing boss still minds a player at 10.5,
    // where Attack would give up.
    if (distance > TargetDistance + 1) {
        GiveUp();
        return;
    }
    if (distance >= 2 * BiteDistance) return;
    // Caught: into the player's jaws, and the level is won.
    if (player.EatEffect) {
        player.EatEffect->startColor = WithAlpha(GameColors::Power(), 0.7f);
        player.EatEffect->Emit(200);
    }
    MoveSpeedFactor = MoveSpeedBase = 0;
    if (_sharkHead) _sharkHead->StopAll();
    PlayerTargetBehaviour::EatBoss();
    // Tested after EatBoss, so the pose is set only if the boss hangs from a parent by then.
    if (transform().parent()) {
        // Crosswise in the jaws at its own size, lying on the water (the hinge stands a quarter turn up).
        Transform& t = transform();
        t.localPosition = float3(0);
        t.localRotation =
            glm::angleAxis(glm::radians(90.0f), float3(1, 0, 0)) * glm::angleAxis(glm::radians(90.0f), float3(0, 1, 0));
        // Cancels the parent's scale, read from x alone: under a parent scaled to 4 the local
        // scale is 0.25. The lower bound avoids a division by zero.
        t.localScale = float3(1.0f / std::max(t.parent()->lossyScale().x, 1e-3f));
    }
    if (_collider) _collider->SetEnabled(false);
    GameCore::Driver().DoVibrate();
    _stopped = true;
    player.EndGame();
}

// There is no pause between bites: BitePower is taken in every frame the player is closer than
// BiteDistance, so it is an amount per frame, not per second.
void Boss::Attack(PlayerTargetBehaviour& player, float distance) {
    if (distance > TargetDistance) {
        GiveUp();
        return;
    }
    if (distance >= BiteDistance) return;
    // The boss's bite ignores the protection window.
    player.Health -= BitePower;
    if (player.Health < 0) {
        if (_collider) _collider->SetEnabled(false);
        _targetShark = nullptr;
        ResetTarget();
    }
    if (_sharkHead) _sharkHead->Eat();
    // Still set only if the player survived the bite. Zeroing the ramp then slows the boss, which
    // needs a second to regain it.
    if (_targetShark) {
        if (player.EatEffect) {
            player.EatEffect->startColor = Color(1, 0, 0, 1);
            player.EatEffect->Emit(30);
        }
        GameCore::Driver().DoVibrate();
        MoveSpeedBase = 0;
    }
}

void Boss::GiveUp() {
    _targetShark = nullptr;
    ResetTarget();
}

// ---- Trigger contact ----------------------------------------------------------------------

void Boss::OnTriggerEnter(SphereCollider& other) {
    Contact(other);
}

// Stay matters as well as enter: after GiveUp or a revive, a player already inside the trigger is
// taken without having to leave and come back.
void Boss::OnTriggerStay(SphereCollider& other) {
    Contact(other);
}

// A player out of health is no longer taken: the level is over, and a revive starts afresh.
void Boss::Contact(SphereCollider& other) {
    // The first player taken is kept until it is let go, so repeated stay contacts don't renew the
    // spurt in every frame.
    if (_targetShark || _stopped) return;
    auto* player = other.gameObject().GetComponent<PlayerTargetBehaviour>();
    if (!player || player->Health <= 0) return;
    _targetShark = player;
    _rotateSpeed = 5;
    MoveSpeedFactor = 1.2f;
}

// ---- Spawner ------------------------------------------------------------------------------

void BossSpawner::SpawnBoss() {
    PlayerTargetBehaviour::SpawnBossObject();
}

void BossSpawner::RemoveBoss() {
    PlayerTargetBehaviour::KillBoss();
}

// Built on the first call and shared by all callers, so the reference stays valid until the
// program's exit.
BossSpawner& BossSpawner::Instance() {
    static BossSpawner spawner;
    return spawner;
}

}  // namespace shoal
