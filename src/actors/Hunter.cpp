#include "actors/Hunter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "actors/PlayerTargetBehaviour.h"
#include "actors/SharkHead.h"
#include "actors/Steering.h"
#include "actors/UIBonus.h"
#include "flock/BoidSystem.h"
#include "flock/EntityMirror.h"
#include "game/GameCore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"
#include "progression/CResources.h"
#include "progression/GameColors.h"
#include "progression/GameOptions.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"
#include "render/TailMotion.h"
#include "services/GameEvents.h"

namespace shoal {
namespace {

constexpr float kClaimReach = 5;     // a fish that died further away was another obstacle's
constexpr float kHuntReach = 30;     // a crowded spot further away is not worth a turn
constexpr float kEatenSeconds = 2;   // carried in the player's jaws before it goes
constexpr float kColourAfter = 2;    // seconds of life before the colour tells the player anything
constexpr float kColourSeconds = 1;  // the fade between the two colours

constexpr Hunter::Kind kKinds[] = {
    {"shark", 1, 1, 1},
    {"foxshark", 1.2f, 0.9f, 0.5f},
    {"bonnethead", 1.1f, 1, 0.9f},
    {"hammerhead", 1.1f, 1, 1.2f},
    {"sawfish", 1.2f, 1, 1},
    {"threshershark", 1, 1.2f, 1},
    {"tigershark", 0.8f, 1.5f, 0.5f},
    {"whaleshark", 1, 1, 1},
};
constexpr Hunter::Kind kMegalodon{"megalodon", 1, 1, 1};

// The boosters' switches go back with the rest of the run's state.
const bool kStaticsReset = Services::Register(
    "Hunter statics",
    [] {
        Hunter::IgnorePlayerSize = false;
        Hunter::TimeScale = 1;
    },
    ServiceTier::Game);

}  // namespace

Hunter::~Hunter() {
    Unsubscribe();
    Tweens::Kill(this);
}

// Indexes 0 to 7 pick a row of kKinds; a negative index or one from 8 up gives the megalodon, so
// callers need no range check of their own.
const Hunter::Kind& Hunter::KindOf(int type) {
    if (type >= 0 && type < static_cast<int>(std::size(kKinds))) return kKinds[type];
    return kMegalodon;
}

std::string Hunter::BoosterLocation(GameBoosterType booster) {
    switch (booster) {
        case GameBoosterType::Fat: return "boost_fat";
        case GameBoosterType::Stop: return "boost_stop";
        case GameBoosterType::Coins: return "boost_coins";
        case GameBoosterType::None: break;
    }
    return "boost_none";
}

// ---- Set-up ---------------------------------------------------------------------------------

// The object wakes after the template has set its values.
void Hunter::Awake() {
    // These assignments replace whatever the template gave; RotateSpeed holds until
    // UpdateSizeAndSpeed derives it from Size, while BiteDistance stays the base of both eating
    // and biting reach.
    RotateSpeed = 5;
    BiteDistance = 3;
    // No body of its own: the player's body is what makes the two triggers meet, and hunters,
    // which only ever react to the player, then never raise contacts with each other (hundreds
    // of pairs a frame where they crowd).
    _collider = GetComponent<SphereCollider>();
    if (!_collider) _collider = &gameObject().AddComponent<SphereCollider>();
    _collider->radius = TargetDistance;
    _type = Random::Range(0, 6);
}

void Hunter::SetType(int type) {
    _type = type;
    const Kind& kind = KindOf(type);
    _sharkSkin = kind.skin;
    _sharkSpeed = kind.speed;
    _sharkBoostSpeedMax = kind.boostSpeedMax;
    _sharkAngleMove = kind.angleMove;
}

void Hunter::SetSkin(std::string skin) {
    SetSharkSkin(std::move(skin));
    MakeSkinModel();
    HaveSkin = true;
}

// The model lies on the water nose along +z, as the player's does, so it needs no turn of its own.
void Hunter::MakeSkinModel() {
    if (_fishObject) GameObject::Destroy(*_fishObject);
    _fishObject = CResources::Instantiate("Prefab/fishes/" + _sharkSkin, &transform());
    // These three point into the model just destroyed, so they are cleared before the early return
    // below; a failed load then leaves a hunter without a model but with no stale pointers.
    _sprite = nullptr;
    _tinted.clear();
    Head = nullptr;
    if (!_fishObject) return;
    _fishObject->transform().localPosition = float3(0);
    _fishObject->transform().localRotation = quaternion(1, 0, 0, 0);
    _fishObject->transform().localScale = float3(Size);
    _fishObject->GetComponentsInChildren(_tinted, true);
    _sprite = _tinted.empty() ? nullptr : _tinted.front();
}

void Hunter::Start() {
    if (!HaveSkin) {
        MakeSkinModel();
        // A random past catch gives hunters their spread of sizes: 50 fish make Size 1.7, and from
        // 525 on the cap of 4.9 applies. It must be set before UpdateSizeAndSpeed reads it.
        FishEated = Random::Range(50, 650);
        UpdateSizeAndSpeed();
        _setDark = false;
        for (SpriteRenderer* s : _tinted) s->color = Color(1);
    }
    if (_fishObject) {
        GameOptions::SetupTailMotion(_fishObject->GetComponentInChildren<TailMotion>(true), true);
        Head = _fishObject->GetComponentInChildren<SharkHead>(true);
    }
    // ResetTarget centres its wandering square here and takes the target's height from it.
    _startPosition = transform().position();
    ResetTarget();
    _rotateSpeed = RotateSpeed;
}

void Hunter::UpdateSizeAndSpeed() {
    // Every 15 fish add 0.1: 100 fish give floor(6.67) / 10 + 1.4 = 2.0. Special sharks keep the
    // Size they were given, but the values below are still derived from it.
    if (!NoFishing) Size = std::min(std::floor(2.0f * FishEated / 30.0f) / 10.0f + 1.4f, 4.9f);
    // ln(0.03) is negative, so speed falls as Size grows: with a multiplier of 1, Size 1.7 swims
    // at about 19.5 and Size 4.9 at about 12.6. The lower bound of 8 keeps very large sharks
    // moving. Size must be above 0 for the logarithm.
    MoveSpeed = std::max(_sharkSpeed * (1 + std::log(Size) / std::log(0.03f)) * 23, 8.0f);
    RotateSpeed = _sharkAngleMove * (5 - 0.8f * Size);
    if (_fishObject) _fishObject->transform().localScale = float3(Size);
    // Here the negative logarithm is subtracted, so the radius grows with Size, by about 35 % at
    // Size 4.9.
    if (_collider) _collider->radius = TargetDistance * (1 - std::log(Size) / std::log(0.01f));
}

// ---- Flocking handlers: only while enabled, so a switched-off cell's hunters ignore fish ----

void Hunter::OnEnable() {
    Subscribe();
}

void Hunter::OnDisable() {
    Unsubscribe();
}

void Hunter::OnDestroy() {
    Unsubscribe();
    Tweens::Kill(this);
}

void Hunter::Subscribe() {
    // A token of 0 means not subscribed, so a repeated call cannot register the handler twice. The
    // handlers capture this, which is why Unsubscribe has to run before the hunter goes.
    if (_maxBoidsToken == 0) {
        _maxBoidsToken = BoidSystem::MaxBoidsForPosition.Subscribe(
            [this](int num, float3 position, float3 obstacle) { MaxBoidsForPosition(num, position, obstacle); });
    }
    if (_killedToken == 0) {
        _killedToken = BoidSystem::KilledBoidTypeAt.Subscribe(
            [this](int group, int type, float3 position) { KilledBoidTypeAt(group, type, position); });
    }
}

// Called on disable, on destroy and from the destructor; zeroing the tokens makes the later calls
// do nothing and lets OnEnable subscribe afresh.
void Hunter::Unsubscribe() {
    if (_maxBoidsToken != 0) BoidSystem::MaxBoidsForPosition.Unsubscribe(_maxBoidsToken);
    if (_killedToken != 0) BoidSystem::KilledBoidTypeAt.Unsubscribe(_killedToken);
    _maxBoidsToken = _killedToken = 0;
}

// ---- Targets ------------------------------------------------------------------------------

void Hunter::ResetTarget() {
    // Update can ask for a new target on every frame; this keeps a choice for at least a second,
    // so the hunter does not jitter between targets.
    if (_timer <= 1) return;
    const float area = GameOptions::Area();
    PlayerTargetBehaviour* player = PlayerTargetBehaviour::Instance();
    // Most choices fall in a square of 0.7 × area to each side of the start point; the rest head
    // for where the player is now, which is how a wandering hunter drifts into contact.
    if (Random::Range(0, 10) < 8 || !player) {
        const float u = Random::Range(-0.7f * area, 0.7f * area);
        const float w = Random::Range(-0.7f * area, 0.7f * area);
        _target = _startPosition + float3(u, 0, w);
    } else {
        _target = player->transform().position();
    }
    _target.y = _startPosition.y;
    _timer = 0;
    _timeToMove = Random::Range(10.0f, 20.0f);
    _rotateSpeed = RotateSpeed;
    if (_collider) _collider->SetEnabled(true);
    _awaitingChoice = false;
    _stopped = false;
}

void Hunter::CheckUpdateMoveSpeedFactor() {
    // Contact calls this for as long as the triggers touch, so the delay, run down in Move, is
    // what separates one spurt from the next.
    if (MoveSpeedDelay > 0) return;
    MoveSpeedFactor = Random::Range(1.2f, 1.8f);
    MoveSpeedDelay = Random::Range(2.0f, 4.0f);
}

void Hunter::MaxBoidsForPosition(int num, const float3& position, const float3& obstaclePosition) {
    if (NoFishing || _stopped || _playerShark || _awaitingChoice) return;
    const float3 own = transform().position();
    // The report reaches every subscribed hunter; it belongs to this one only if the reporting
    // obstacle stands where the hunter is.
    if (glm::distance(obstaclePosition, own) > kClaimReach) return;
    // The 0.3 s wait stops a stream of reports from turning the hunter anew each time, since
    // taking a target sets _timer back to 0.
    if (glm::distance(position, own) > kHuntReach || num < 4 || _timer < 0.3f) return;
    _target = float3(position.x, own.y, position.z);
    _timer = 0;
    _timeToMove = Random::Range(10.0f, 20.0f);
    MoveSpeedFactor = 1.2f;
}

void Hunter::KilledBoidTypeAt(int /*group*/, int /*type*/, const float3& position) {
    if (NoFishing || _stopped || GameCore::Pause) return;
    if (glm::distance(position, transform().position()) > kClaimReach) return;
    FishEated += 1;
    UpdateSizeAndSpeed();
}

// ---- Every frame --------------------------------------------------------------------------

void Hunter::Update() {
    const float dt = Time::DeltaTime();
    // 1. Eaten: carried in the jaws, the eat effect running, then gone.
    if (_eaten) {
        // BeEaten set _timer to 0, and Move no longer runs, so here it measures only the time in
        // the jaws.
        _timer += dt;
        if (_timer > kEatenSeconds) {
            GameObject::Destroy(gameObject());
        } else if (EatEffect) {
            EatEffect->Emit(4);
        }
    }
    if (_stopped) return;
    CheckIfPlayerBigger();
    Move(dt);

    // Without the player (or at the menu and the level's end) the hunter only wanders.
    if (!_playerShark || GameCore::Pause) {
        const bool arrived = glm::distance(transform().position(), _target) <= 5;
        // Arrival within 5 units, a spent time limit or a pending choice all lead here;
        // ResetTarget may still decline while the current target is under a second old.
        if (arrived || _timer >= _timeToMove || (_awaitingChoice && _timer > 1)) ResetTarget();
        return;
    }
    DealWithPlayer(*_playerShark);
}

// Turn, swim, and the clocks of the spurt, the ramp and the turning rate.
void Hunter::Move(float dt) {
    Transform& t = transform();
    const float3 position = t.position();
    const float3 forward = steering::RotateTowards(t.forward(), _target - position, _rotateSpeed * dt * TimeScale);
    t.SetRotation(steering::LookAlong(forward));
    // The base and the spurt add up: a ramp of 1 and a spurt of 1.5 swim at 2.5 × MoveSpeed.
    // TimeScale slows only the turn and the swim; the clocks below keep real dt, so targets still
    // expire at TimeScale 0.
    t.SetPosition(position + forward * MoveSpeed * (MoveSpeedBase + MoveSpeedFactor) * dt * TimeScale);
    _timer += dt;
    // Applied per frame and not per second, so the spurt halves about every 69 frames whatever
    // their length.
    MoveSpeedFactor *= 0.99f;
    MoveSpeedDelay -= dt;
    // Climbs by 1 a second up to the kind's maximum; a bite sets it to 0, so the hunter falls back
    // before it can press on.
    MoveSpeedBase = std::min(MoveSpeedBase + dt, _sharkBoostSpeedMax);
    // Eases the turning rate back to its normal value after Contact raised it, closing a share dt
    // of the gap each frame.
    _rotateSpeed = glm::mix(_rotateSpeed, RotateSpeed, dt);
}

bool Hunter::PlayerIsBigger(const Shark& player) const {
    // Strictly smaller: at equal Size the hunter counts as the stronger one and attacks.
    return Size < player.Size || IgnorePlayerSize;
}

void Hunter::DealWithPlayer(Shark& player) {
    const float d = glm::distance(transform().position(), player.transform().position());
    if (PlayerIsBigger(player)) {
        Flee(player, d);
    } else {
        Attack(player, d);
    }
    // Flee may have ended in BeEaten, which hangs the hunter in the jaws; d is then out of date
    // and no target is wanted.
    if (_stopped) return;
    // The player is let go by distance, not by a trigger exit: with TargetDistance 10, beyond 15
    // units.
    if (d > 1.5f * TargetDistance) {
        _playerShark = nullptr;
        ResetTarget();
    }
}

void Hunter::Flee(Shark& player, float distance) {
    const float3 at = player.transform().position();
    if (!SameSkinAndNotABoss(player) && Booster == GameBoosterType::None) {
        // A point on the far side from the player, twice as far out: player at x 0 and hunter at 4
        // give 8, so it swims straight away. Booster sharks and those of the player's own skin
        // keep their old target, yet can still be caught.
        _target = at + 2.0f * (transform().position() - at);
    }
    // The reach grows with the eater, here the player: BiteDistance 3 and Size 2 catch within 6
    // units. Attack uses the hunter's own Size in the same way.
    if (distance < BiteDistance * player.Size) BeEaten(player);
}

void Hunter::Attack(Shark& player, float distance) {
    if (SameSkinAndNotABoss(player)) return;
    _target = player.transform().position();
    // The target is already set, so a hunter out of reach or facing a protected player keeps
    // chasing. No bite cool-down is kept here; UnderProtection is what blocks the next bite.
    if (distance >= BiteDistance * Size || player.UnderProtection()) return;
    player.Health -= BitePower;
    player.BiteByShark(*this);
    GameCore::Driver().DoVibrateSoft();
    if (player.Health < 0) {
        // The player is done for: back to wandering, blind until the next target choice.
        if (_collider) _collider->SetEnabled(false);
        _awaitingChoice = true;
        ResetTarget();
        GameOptions::LevelKilledByHunter = true;
    }
    if (Head) Head->Eat();
    if (player.EatEffect) {
        player.EatEffect->startColor = Color(1, 0, 0, 1);
        player.EatEffect->Emit(30);
    }
    MoveSpeedBase = 0;
}

// The player caught it: into the player's jaws, the rewards, the label over the place.
void Hunter::BeEaten(Shark& player) {
    if (player.EatEffect) {
        player.EatEffect->startColor = WithAlpha(GameColors::Power(), 0.7f);
        player.EatEffect->Emit(200);
    }
    if (EatEffect) EatEffect->startColor = WithAlpha(GameColors::Normal(), 0.7f);
    MoveSpeedFactor = MoveSpeedBase = 0;
    if (Head) Head->StopAll();
    // Taken before SetParent moves the hunter, because the label effect belongs at the place of
    // the catch.
    const float3 at = transform().position();

    Transform& t = transform();
    Transform* jaws = player.Head ? &player.Head->transform() : &player.transform();
    t.SetParent(jaws, false);
    // Crosswise in the jaws and lying on the water: the jaw's hinge stands a quarter turn up.
    t.localPosition = float3(0);
    t.localRotation =
        glm::angleAxis(glm::radians(90.0f), float3(1, 0, 0)) * glm::angleAxis(glm::radians(90.0f), float3(0, 1, 0));
    // Its own size, whatever the player's model is scaled to.
    const float3 jawScale = jaws->lossyScale();
    // Cancels the jaw's scale so that the model's own Size shows: a jaw scaled 2.5 gives 0.4. The
    // lower bound avoids a division by zero.
    t.localScale = float3(1.0f / std::max(jawScale.x, 1e-3f));
    if (player.Head) player.Head->LongEat();
    // Riding in the jaws it is neither a trigger nor a flock obstacle.
    if (_collider) _collider->SetEnabled(false);
    if (auto* mirror = GetComponent<EntityMirror>()) mirror->SetMirrorActive(false);

    player.EatShark(*this);
    if (GameObject* fx = CResources::Instantiate("Prefab/FX/fx_fish_hunter", at)) {
        if (auto* label = fx->GetComponentInChildren<UIBonus>(true)) label->SetText(fmt::format("+{}", Price));
    }
    GameOptions::LevelHunters -= 1;
    Log::Message(fmt::format("[hunter] Eaten by other: {} total:{}", FishEated, GameOptions::LevelHunters));
    // _stopped shuts out contacts, flock reports and movement, so the rewards above are given
    // once; _eaten lets Update run the countdown.
    _eaten = _stopped = true;
    _timer = 0;
    GameCore::Driver().DoVibrateSoft();
    if (Booster != GameBoosterType::None) GameEvents::TrackRvClicked(BoosterLocation(Booster));
}

// ---- Colour -------------------------------------------------------------------------------

void Hunter::CheckIfPlayerBigger() {
    if (NoFishing) return;
    _checkTime += Time::DeltaTime();
    if (_checkTime < kColourAfter || !_sprite) return;
    const Shark* player = _playerShark ? _playerShark : PlayerTargetBehaviour::Instance();
    if (!player) return;
    const bool bigger = PlayerIsBigger(*player);
    // _setDark remembers which colour was last chosen, so a fade starts only when the comparison
    // flips and not on every frame.
    if (bigger && !_setDark) {
        TweenSprite(GameColors::Normal());
        _setDark = true;
    } else if (!bigger && _setDark) {
        TweenSprite(GameColors::Shark());
        _setDark = false;
    }
}

void Hunter::TweenSprite(const Color& to) {
    // An unfinished fade would go on writing to the same sprites, so it is ended first. The new
    // one starts from the first sprite's current colour and applies it to all of them.
    Tweens::Kill(this);
    Tweens::ColorTo([this] { return _sprite->color; },
                    [this](const Color& c) {
                        for (SpriteRenderer* s : _tinted) s->color = c;
                    },
                    to, kColourSeconds)
        .SetTarget(this)
        .SetLink(gameObject());
}

// ---- Trigger contact ----------------------------------------------------------------------

Shark* Hunter::PlayerOf(SphereCollider& other) {
    Shark* shark = other.gameObject().GetComponent<Shark>();
    // Only a living shark that is not AI-driven counts, so hunters and a dead player are ignored.
    if (!shark || shark->AI || shark->Health <= 0) return nullptr;
    return shark;
}

void Hunter::OnTriggerEnter(SphereCollider& other) {
    Contact(other, true);
}

void Hunter::OnTriggerStay(SphereCollider& other) {
    Contact(other, false);
}

// Both trigger events record the player, so one let go by distance is picked up again while the
// triggers still touch. The quick turn and the impression event belong to the first touch alone.
void Hunter::Contact(SphereCollider& other, bool enter) {
    if (_stopped) return;
    Shark* player = PlayerOf(other);
    if (!player) return;
    _playerShark = player;
    CheckUpdateMoveSpeedFactor();
    if (!enter) return;
    _rotateSpeed = 5;
    if (Booster != GameBoosterType::None) GameEvents::TrackRvImpression(BoosterLocation(Booster));
}

}  // namespace shoal
