/*
 * Turns stick input into a heading, a boost and a position each frame, and drains health at a rate
 * that rises with the fish eaten. Update does this and then runs the growth step; LateUpdate
 * follows with tail, particles and the timed map check. Health is the central state: size follows
 * from it, and bites reported by the flock refill it between frames. The skin functions rebuild
 * the model and replace the movement values, so pointers into the old model are renewed there.
 * Reset starts a level over, while Revive restores health and keeps the place and the fish count.
 */
#include "actors/PlayerTargetBehaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "actors/FollowTarget.h"
#include "actors/SharkDirection.h"
#include "actors/SharkHead.h"
#include "actors/Steering.h"
#include "flock/BoidSystem.h"
#include "flock/EntityMirror.h"
#include "flock/FishKind.h"
#include "flock/FlockWorld.h"
#include "game/GameCore.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "progression/CResources.h"
#include "progression/GameColors.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"
#include "render/TailMotion.h"
#include "services/GameSounds.h"

namespace shoal {
namespace {

constexpr float kEatReach = 10;  // a fish that died further away was another obstacle's
constexpr float kBaseCameraHeight = 120;
// Used both for the Size field and for the model's scale, so the two agree after a reset.
constexpr float kStartSize = 2.8f;
constexpr float kMapCheckSeconds = 0.8f;
constexpr float kTurnPerFrame = 60;  // degrees the model turns at most in one frame

// The run's player shark and the boss of a boss level.
struct Statics {
    PlayerTargetBehaviour* instance = nullptr;
    GameObject* boss = nullptr;
};

// The state is held per scene by the locator, not in a global, and every access in this file goes
// through here.
Statics& playerTargetBehaviourState() {
    return Locator<Statics, ServiceTier::Scene>::value();
}

// A skin's movement values and what it asks of the shared flock settings.
struct SkinValues {
    const char* skin;
    // Multiplies the health drain only while the stick is in use; at 1 steering costs nothing
    // extra.
    float healthSpend;
    float speed;
    float boostSpeedMax;
    // Blend rate per second of the swimming direction towards the wanted one; higher turns faster.
    float angleMove;
    float avoid;
    float killRadius;
};

constexpr SkinValues kDefaultSkin{"shark", 1.2f, 25, 2, 8, 30, 5};
constexpr SkinValues kSkinValues[] = {
    {"megalodon", 1, 20, 2, 5, 20, 6},      {"hammerhead", 1.1f, 22, 2.2f, 10, 30, 5},
    {"bonnethead", 1.3f, 22, 2, 7, 30, 5},  {"tigershark", 1.1f, 22, 2.5f, 3, 30, 5},
    {"whaleshark", 1, 20, 2, 5, 30, 5},     {"foxshark", 1.5f, 30, 1.8f, 4, 30, 4},
    {"sawfish", 1.8f, 30, 1.5f, 10, 30, 4}, {"threshershark", 1.6f, 28, 2, 8, 30, 5},
};

// Exact name match. A name without a row, such as "seal", gets the default values.
const SkinValues& ValuesOf(const std::string& skin) {
    for (const SkinValues& v : kSkinValues) {
        if (skin == v.skin) return v;
    }
    return kDefaultSkin;
}

// Null when there is no flock world, so callers test the result before they write to it.
ECSFlockSettings* SharedFlockSettings() {
    FlockWorld* world = FlockWorld::Current();
    return world ? &world->Settings() : nullptr;
}

// Signed angle in degrees from `from` to +z, turning about +y.
float AngleToForward(const float3& from) {
    // A direction with no horizontal part has no angle; 0 stands in for it. For +x, atan2(1, 0) is
    // 90°, so the result is -90.
    if (glm::length(float2(from.x, from.z)) < 1e-6f) return 0;
    return -glm::degrees(std::atan2(from.x, from.z));
}

}  // namespace

PlayerTargetBehaviour::PlayerTargetBehaviour() {
    AI = false;
}

// The flock's handler captures this object, so it must be unsubscribed before the memory goes. The
// kept instance is cleared only if it is this one, and only if the scene's state exists.
PlayerTargetBehaviour::~PlayerTargetBehaviour() {
    BoidSystem::KilledBoidTypeAt.Unsubscribe(_eatToken);
    if (Locator<Statics, ServiceTier::Scene>::has_value() && playerTargetBehaviourState().instance == this)
        playerTargetBehaviourState().instance = nullptr;
}

// After the destructor has cleared the kept pointer, the next call searches the scene again. The
// result is null when no shark is found.
PlayerTargetBehaviour* PlayerTargetBehaviour::Instance() {
    Statics& s = playerTargetBehaviourState();
    if (!s.instance) s.instance = World::FindObjectOfType<PlayerTargetBehaviour>(true);
    return s.instance;
}

void PlayerTargetBehaviour::Awake() {
    _transform = &transform();
    newDirection = float3(0, 0, 1);
    _entity = GetComponent<EntityMirror>();
    boostPower = 1;
    // Body and collider are added only when the object lacks them, so those set up in the scene
    // keep their values.
    if (!GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>();
    _collider = GetComponent<SphereCollider>();
    if (!_collider) _collider = &gameObject().AddComponent<SphereCollider>(2.0f);
    AI = false;
}

void PlayerTargetBehaviour::Start() {
    // Registered once and kept: while the shark is off, the handler checks the pause.
    _eatToken = BoidSystem::KilledBoidTypeAt.Subscribe(
        [this](int group, int type, float3 position) { KilledBoidTypeAt(group, type, position); });
    posMin = float3(-200);
    posMax = float3(200);
}

// The baby is created at a position and not under the shark, so it has to be destroyed separately.
void PlayerTargetBehaviour::OnDestroy() {
    if (_fishBabyObject) GameObject::Destroy(*_fishBabyObject);
    _fishBabyObject = nullptr;
}

// The flag is kept apart from the enabled state because the flock's handler stays subscribed while
// the component is off; KilledBoidTypeAt reads it to ignore those reports.
void PlayerTargetBehaviour::SetPlaying(bool playing) {
    _playing = playing;
    SetEnabled(playing);
    if (_entity) _entity->SetMirrorActive(playing);
}

// ---- Skin -----------------------------------------------------------------------------------

void PlayerTargetBehaviour::UpdateFishSkin() {
    UpdateFishSkin(GameOptions::FishSkin());
}

void PlayerTargetBehaviour::UpdateFishSkin(const std::string& skin) {
    // The same skin is skipped only while its model exists, so a call after a failed build tries
    // again.
    if (skin == _sharkSkin && _fishObject) return;
    if (_fishObject) GameObject::Destroy(*_fishObject);
    if (_fishBabyObject) GameObject::Destroy(*_fishBabyObject);
    _fishObject = nullptr;
    _fishBabyObject = nullptr;
    Log::Message("[player] skin:" + skin);

    std::string shown = skin;
    Transform* parent = Model ? &Model->transform() : &transform();
    _fishObject = CResources::Instantiate("Prefab/fishes/" + skin, parent);
    // A skin without a model would leave the shark invisible and its jaw and tail missing.
    if (!_fishObject && skin != kDefaultSkin.skin) {
        Log::Warning(fmt::format("[player] skin: no model for \"{}\"; using \"{}\"", skin, kDefaultSkin.skin));
        shown = kDefaultSkin.skin;
        _fishObject = CResources::Instantiate(std::string("Prefab/fishes/") + kDefaultSkin.skin, parent);
    }
    // These pointed into the model just destroyed. They are cleared first because the new model
    // may lack any of these parts, and their users test for null.
    _fishRenderer = nullptr;
    _fishTail = nullptr;
    Head = nullptr;
    _sharkDirection = nullptr;
    if (_fishObject) {
        _fishObject->transform().localPosition = float3(0);
        _fishObject->transform().localRotation = quaternion(1, 0, 0, 0);
        _fishRenderer = _fishObject->GetComponentInChildren<SpriteRenderer>(true);
        if (_fishRenderer) {
            _fishRenderer->sortingOrder = 11;
            _fishRenderer->color = GameColors::Shark();
        }
        _fishTail = _fishObject->GetComponentInChildren<TailMotion>(true);
        if (_fishTail) {
            GameOptions::SetupTailMotion(_fishTail, true);
            // Taken after SetupTailMotion so that they hold the configured values; LateUpdate
            // multiplies these bases by the boost in each frame.
            _baseWavingSpeed = _fishTail->wavingSpeed;
            _baseWavingRange = _fishTail->wavingRange;
        }
        Head = _fishObject->GetComponentInChildren<SharkHead>(true);
        _sharkDirection = _fishObject->GetComponentInChildren<SharkDirection>(true);
    }
    // Keeps the requested name, not the fallback's, so asking again for a skin without a model
    // doesn't rebuild the default one. The movement values do follow the model that is shown.
    _sharkSkin = skin;
    ApplySkinValues(shown);

    if (shown == "seal") {
        _fishBabyObject = CResources::Instantiate("Prefab/fishes/seal_baby", transform().position());
        if (_fishBabyObject) {
            if (auto* follow = _fishBabyObject->GetComponentInChildren<FollowTarget>(true)) follow->Target = this;
        }
    }
}

void PlayerTargetBehaviour::ApplySkinValues(const std::string& skin) {
    const SkinValues& v = ValuesOf(skin);
    HealthSpend = v.healthSpend;
    Speed = v.speed;
    boostSpeedMax = v.boostSpeedMax;
    _angleMove = v.angleMove;
    if (ECSFlockSettings* flock = SharedFlockSettings()) {
        flock->avoidDistanceObstacles = v.avoid;
        flock->obstacleKillRadius = v.killRadius;
    }
}

// ---- Level --------------------------------------------------------------------------------

void PlayerTargetBehaviour::SetReviveSafeTime(float time) {
    _reviveSafeTime = time;
    if (_collider) _collider->SetEnabled(false);
}

void PlayerTargetBehaviour::UpdateHealthDrain() {
    // Share of HealthMax lost per second. With 59 fish eaten the power term is 1, so with a
    // minimum of 0 a full bar lasts 60 s. With 959 fish and a factor of 0.25 it is 16^0.25 = 2,
    // and the bar lasts 30 s.
    _healthDrain = _healthDrainMin + std::pow((FishEated + 1) / 60.0f, _healthDrainFactor) / 60.0f;
}

void PlayerTargetBehaviour::Reset() {
    _mapCorrect = false;
    ResetPosition();
    // Must come before Revive, which computes the drain from this count.
    FishEated = 0;
    Revive();
}

// The level's health and growth from the start; the place, the fish eaten and the drift stay.
void PlayerTargetBehaviour::Revive() {
    _healthBase = static_cast<float>(GameOptions::UPowerCurrent());
    Health = HealthMax = _healthBase;
    UpdateHealthDrain();
    // The new factor counts from the next growth step.
    _healthDrainFactor = GameConfig::FloatValue(GameConfig::c_health_drain, 0.25f);
    _speedMod = 1;
    SizeYReset();
}

void PlayerTargetBehaviour::ResetPosition() {
    float3 start(0, 0, 0);
    if (GameConfig::ABMissionV2() && GameOptions::Mission() == 0) start = float3(0, 0, 100);
    transform().SetPosition(start);
    // The baby isn't a child of the shark and wouldn't move with it.
    if (_fishBabyObject) _fishBabyObject->transform().SetPosition(start);
}

void PlayerTargetBehaviour::SizeYReset() {
    Size = kStartSize;
    TweenModelScale(kStartSize, 0.5f);
    if (ECSFlockSettings* flock = SharedFlockSettings()) flock->avoidDistanceObstacles = 30;
    _sizeCameraY = 0;
    GameOptions::CameraSize = 0;
    if (CameraRig) {
        // Also cancels a camera rise still waiting out its delay, which would otherwise lift the
        // camera again after the reset.
        Tweens::Kill(&CameraRig->transform());
        Tweens::LocalMove(CameraRig->transform(), float3(0, kBaseCameraHeight, 0), 1.0f);
    }
}

// Grow calls this every frame, so the running tween is killed first; the scale keeps easing
// towards the latest size and tweens don't pile up on the model.
void PlayerTargetBehaviour::TweenModelScale(float size, float seconds) {
    if (!_fishObject) return;
    Transform& model = _fishObject->transform();
    Tweens::Kill(&model);
    Tweens::Scale(model, size, seconds);
}

// Update calls this in each unpaused frame that finds no health left, so a listener must expect
// repeated calls until the shark is stopped or has health again.
void PlayerTargetBehaviour::EndGame() {
    OnEndGame.Raise(false);
}

void PlayerTargetBehaviour::RestoreTail() {
    if (!_fishTail) return;
    _fishTail->wavingSpeed = _baseWavingSpeed;
    _fishTail->wavingRange = _baseWavingRange;
}

// ---- Every frame --------------------------------------------------------------------------

void PlayerTargetBehaviour::Update() {
    if (GameCore::Pause) return;
    const float dt = Time::DeltaTime();
    const float2 stick = Input::Stick();

    // 1. Protection: the collider comes back once the countdown has run out, whatever the step.
    if (_reviveSafeTime > -1) {
        const float before = _reviveSafeTime;
        _reviveSafeTime -= dt;
        // Testing the value before the step catches a long frame: 0.1 s left and a step of 1.5 s
        // gives -1.4, and the collider still comes back. The countdown itself stops at or below
        // -1.
        if (_collider && _reviveSafeTime <= 0 && before > -0.5f && !_collider->enabled()) _collider->SetEnabled(true);
    }
    // 2.–10. Boost, health and size.
    const bool steering = std::abs(stick.x) + std::abs(stick.y) > 0.5f;
    if (steering) {
        boostSpeed += 12 * dt;
    } else {
        // Per frame, not per second: from 2 it is back at the floor of 1 after 7 frames.
        boostSpeed *= 0.9f;
    }
    // Clamped before boostSpeed because it sets that value's ceiling. With a power of 1 and a
    // boostSpeedMax of 2, steering reaches the full boost of 2 in 1/12 s.
    boostPower = std::clamp(boostPower * 0.99f, 1.0f, boostPowerMax);
    boostSpeed = std::clamp(boostSpeed, 1.0f, boostPower * boostSpeedMax);
    // Recovers by 1 a second, so a drop to 0.3 slows the shark for 0.7 s.
    _fishEatBoost = std::clamp(_fishEatBoost + dt, 0.0f, 1.0f);
    Health -= HealthMax * _healthDrain * dt * (steering ? HealthSpend : 1.0f);
    // Size is proportional to health, so a hungry shark shrinks. The floor of 1.4 also keeps
    // log10(Size) in Grow above zero.
    Size = std::max(SizeMax * Health / HealthMax, 1.4f);
    if (Health > HealthMax) Health = HealthMax;

    // 11.–17. Heading, position and the model's turn.
    Steer(dt, stick);

    // 18. An adventure run has no end, growth or camera.
    if (GameOptions::Adventure) return;
    // 19. Out of health: the level ends (the frame goes on).
    if (Health <= 0) {
        RestoreTail();
        EndGame();
    }
    // 20.–22. Growth and the camera.
    Grow();
}

// Moves the heading towards the stick, the swimming direction towards the heading, and then the
// position and the model. The stick counts double against the old heading: full right while
// heading +z gives (2, 0, 1), a turn of about 63° in one frame.
void PlayerTargetBehaviour::Steer(float dt, const float2& stick) {
    float3 wish = newDirection + float3(2 * stick.x, 0, 2 * stick.y);
    wish.y = 0;
    // A stick at exactly half against the heading cancels it; the zero vector avoids a division by
    // zero.
    newDirection = glm::length(wish) > 1e-6f ? glm::normalize(wish) : float3(0);
    // The blend isn't normalised again, so its length drops below 1 in a sharp turn and the shark
    // slows there. The clamp stops a long frame from overshooting.
    normalizeDirection = glm::mix(normalizeDirection, newDirection, std::clamp(_angleMove * dt, 0.0f, 1.0f));
    newAngle = AngleToForward(normalizeDirection);
    if (_sharkDirection) {
        Transform& arrow = _sharkDirection->transform();
        const float3 e = arrow.localEulerAngles();
        // Only the difference is set, so the arrow leads the body by the turn still to come.
        arrow.localRotation = quaternion(glm::radians(float3(e.x, e.y, AngleToForward(newDirection) - newAngle)));
    }

    float3 position = transform().position() + normalizeDirection * Speed * _speedMod * boostSpeed * _fishEatBoost * dt;
    if (GameOptions::LevelIsBoss()) {
        position = glm::clamp(position, posMin, posMax);
    } else if (_mapCorrect) {
        // Pulls the shark by about a quarter of the remaining distance per second, so it can still
        // swim against the drift.
        position = glm::mix(position, _mapCorrection, 0.25f * dt);
    }
    transform().SetPosition(position);

    if (Model) {
        // The model lies on the water with its nose along the heading. Seen from above that is a
        // turn of −newAngle about the vertical (a model standing up would take (90°, 0°, newAngle)).
        Transform& model = Model->transform();
        const quaternion want = glm::angleAxis(glm::radians(-newAngle), float3(0, 1, 0));
        const float angle = glm::degrees(glm::angle(glm::inverse(model.localRotation) * want));
        // A turn above the limit is cut to its share: for 180° t is 1/3, which turns the model by
        // 60°.
        const float t = angle <= kTurnPerFrame || angle < 1e-4f ? 1.0f : kTurnPerFrame / angle;
        model.localRotation = glm::slerp(model.localRotation, want, t);
    }
}

// Rises in steps of 0.2: 50 fish give log10(101) = 2.004 and level 2.0, 500 fish give level 3.0.
// No fish gives 0.
float PlayerTargetBehaviour::GrowthLevel(int fish) {
    const double level = std::floor(5.0 * std::log10(2.0 * fish + 1.0)) / 5.0;
    return static_cast<float>(std::min(level, 4.8));
}

// No fish gives 0, 1 fish 10 and 100 fish 25.
float PlayerTargetBehaviour::CameraRise(int fish) {
    return static_cast<float>(std::min(std::floor(10.0 * std::pow(static_cast<double>(fish), 0.2)), 140.0));
}

void PlayerTargetBehaviour::Grow() {
    const int fish = FishEated;
    const float level = GrowthLevel(fish);
    // With the starting size of 2.8 nothing happens at level 2.8 or below. A shark shrunk by
    // hunger can fall under its level and come in here without a new fish.
    if (Size < level) {
        // At 500 fish this is about 1.15, and the flock's avoid distance below becomes 3 * 3 + 30
        // = 39.
        _speedMod = static_cast<float>(std::min(1.0 + std::log10(2.0 * fish + 1.0) / 20.0, 1.3));
        HealthMax = _healthBase * (1 + std::log10(Size));
        UpdateHealthDrain();
        if (ECSFlockSettings* flock = SharedFlockSettings()) flock->avoidDistanceObstacles = 3 * level + 30;
    }
    TweenModelScale(Size, 1.0f);
    const float rise = CameraRise(fish);
    // The camera only rises here; SizeYReset brings it down. After Revive the fish count is still
    // there, so the next growth step schedules the rise again.
    if (_sizeCameraY < rise) {
        _sizeCameraY = rise;
        if (CameraRig) {
            Tweens::Kill(&CameraRig->transform());
            Tweens::LocalMove(CameraRig->transform(), float3(0, rise + kBaseCameraHeight, 0), 1.0f).SetDelay(2.0f);
        }
        GameOptions::CameraSize = rise;
    }
}

void PlayerTargetBehaviour::LateUpdate() {
    // No particles at a boost of 1, 30 a second at 2.
    if (!GameOptions::Adventure && HealthParticle) HealthParticle->emissionRate = (boostSpeed - 1) * 30;
    if (_fishTail) {
        const float k = GameCore::Pause ? 1.0f : boostSpeed;
        // Computed from the stored base each time, so the factor doesn't build up over frames. A
        // pause shows the plain wave.
        _fishTail->wavingSpeed = _baseWavingSpeed * k;
        _fishTail->wavingRange = _baseWavingRange * k;
    }
    _checkMap -= Time::DeltaTime();
    if (_checkMap < 0) {
        GameHooks& hooks = GameHooks::Current();
        const float3 position = transform().position();
        hooks.map->CheckPlayerPosition(position);
        // The current drift goes in and the globe's answer is copied back, for Steer to use until
        // the next check.
        IGlobe::Drift drift{_mapCorrect, _mapCorrection};
        hooks.globe->UpdatePlayerPosition(position, drift);
        _mapCorrect = drift.on;
        _mapCorrection = drift.towards;
        _checkMap = kMapCheckSeconds;
    }
}

// ---- Eating -------------------------------------------------------------------------------

void PlayerTargetBehaviour::KilledBoidTypeAt(int /*group*/, int type, const float3& position) {
    if (GameCore::Pause || !_playing) return;
    if (glm::distance(position, transform().position()) > kEatReach) return;
    if (!GameOptions::LevelIsGold) Health += 0.25f;
    // Keeps the basic bite within the maximum; the extra health per kind comes after this and may
    // exceed it until the next frame.
    Health = std::clamp(Health, 0.0f, HealthMax);
    if (GameOptions::Sound()) GameSounds::PlayEat();  // never over itself
    if (EatEffect) {
        Color c = type == KindNumber(FishKind::Gold) ? GameColors::Gold() : GameColors::Power();
        c.a = 0.7f;
        EatEffect->startColor = c;
        EatEffect->Emit(3);
    }
    if (Head) Head->Eat();
    FishEated += 1;
    // Each fish slows the shark slightly: ten at once cost 0.08 of the speed, regained in 0.08 s.
    _fishEatBoost -= 0.008f;
    // Comes before the return below, so the driver also hears of fish eaten in adventure runs and
    // gold levels.
    GameCore::Driver().DoEatFish(type);
    if (GameOptions::Adventure || GameOptions::LevelIsGold) return;
    // What each kind gives beyond the bite; the next frame clamps the health after it has
    // raised the size.
    switch (static_cast<FishKind>(type)) {
        case FishKind::Plain:
        case FishKind::School: Health += 0.5f; break;
        case FishKind::Gold: Spawn(BonusPrefab); break;
        case FishKind::Power:
            Health += 10;
            Spawn(PowerPrefab);
            break;
        case FishKind::Bob:
        case FishKind::Eel: Health += 2; break;
        case FishKind::M: Health += 1; break;
        case FishKind::Puffer: Spawn("Prefab/FX/fx_buble_blast"); break;
        default: break;
    }
}

// Effects come at the shark's place, turned as the bonus effect's template is.
void PlayerTargetBehaviour::Spawn(const std::string& path) {
    // An effect left unset in the scene is simply not shown.
    if (path.empty()) return;
    const auto bonus = CResources::Load<ObjectTemplate>(BonusPrefab);
    const quaternion rotation = bonus ? bonus->rotation : quaternion(1, 0, 0, 0);
    CResources::Instantiate(path, transform().position(), rotation, nullptr);
}

// A shark of size 3 that ate 12 fish gives 60 health, ceil(2.4) = 3 fish and 24 points. Health
// isn't clamped here; the next Update first derives the size from it.
void PlayerTargetBehaviour::EatShark(Shark& shark) {
    Health += 20 * shark.Size;
    FishEated += static_cast<int>(std::ceil(0.2 * shark.FishEated));
    // Only ever lowers the value: a shark already slower than 0.3 stays so.
    _fishEatBoost = std::min(0.3f, _fishEatBoost);
    GameOptions::LevelCoins += GameOptions::LevelCoinsScale * shark.Price;
    GameOptions::LevelScore += static_cast<int>(std::floor(2.0 * shark.FishEated));
    GameOptions::LevelSharks += 1;
}

void PlayerTargetBehaviour::BiteByShark(Shark& /*shark*/) {
    _fishEatBoost = std::min(0.8f, _fishEatBoost);
}

// ---- Colour flash -------------------------------------------------------------------------

void PlayerTargetBehaviour::SetFishColor(const Color& color, float time) {
    if (!_fishRenderer) return;
    SpriteRenderer* r = _fishRenderer;
    // A new flash replaces one still running. Both tweens carry the renderer as target so that
    // this call can find them, including the fade back to the shark's colour.
    Tweens::Kill(r);
    Tweens::ColorTo([r] { return r->color; }, [r](const Color& c) { r->color = c; }, color, time)
        .SetTarget(r)
        .OnComplete([r] {
            Tweens::Kill(r);
            Tweens::ColorTo([r] { return r->color; }, [r](const Color& c) { r->color = c; }, GameColors::Shark(), 0.5f)
                .SetTarget(r);
        });
}

void PlayerTargetBehaviour::SetRandomFishColor(float time) {
    // Channels start at 0.5, which keeps the colour light.
    SetFishColor(Color(Random::Range(0.5f, 1.0f), Random::Range(0.5f, 1.0f), Random::Range(0.5f, 1.0f), 1.0f), time);
}

// ---- Boss ---------------------------------------------------------------------------------

void PlayerTargetBehaviour::SpawnBossObject() {
    playerTargetBehaviourState().boss = CResources::Instantiate("Prefab/Boss");
    // Cleared for the new boss; EatBoss sets it.
    GameOptions::LevelBossEaten = false;
}

void PlayerTargetBehaviour::KillBoss() {
    Statics& s = playerTargetBehaviourState();
    if (s.boss) GameObject::Destroy(*s.boss);
    s.boss = nullptr;
}

// Hangs the boss in the player's jaw instead of destroying it; the pointer stays, so KillBoss can
// still remove it. The eaten flag and the shark count are set even when there is no boss or jaw to
// attach.
void PlayerTargetBehaviour::EatBoss() {
    Statics& s = playerTargetBehaviourState();
    PlayerTargetBehaviour* player = Instance();
    if (s.boss && player && player->Head) {
        Transform& boss = s.boss->transform();
        boss.SetParent(&player->Head->transform(), false);
        // Set after the change of parent, because these values are relative to the jaw.
        boss.localPosition = float3(1, 0, 0);
        boss.localRotation = quaternion(glm::radians(float3(90, 90, -90)));
    }
    GameOptions::LevelBossEaten = true;
    GameOptions::LevelSharks += 1;
}

}  // namespace shoal
