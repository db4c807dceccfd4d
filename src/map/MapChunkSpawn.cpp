#include "map/MapChunkSpawn.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/PlayerTargetBehaviour.h"
#include "actors/Steering.h"
#include "actors/UIBonus.h"
#include "flock/BoidSystem.h"
#include "flock/GameFishes.h"
#include "game/GameCore.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "progression/CResources.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal {

namespace {

constexpr const char* kMarkerTemplate = "Prefab/FX/fx_chunk_spawn";
constexpr const char* kClearedTemplate = "Prefab/FX/fx_fish_spawn";
constexpr int kReward = 50;
constexpr float kClearedLabelDelay = 2.0f;

// The run's last school id; the first school made takes 2.
struct SchoolIds {
    int last = 1;
};

SchoolIds& Ids() {
    return Locator<SchoolIds>::value();
}

// The fish the markers may still make this frame.
struct FrameFish {
    int64_t frame = -1;
    int left = 0;
};

bool TakeFrameFish(int count) {
    FrameFish& fish = Locator<FrameFish, ServiceTier::Scene>::value();
    if (fish.frame != Time::FrameCount()) {
        fish.frame = Time::FrameCount();
        fish.left = MapChunkSpawn::kFishPerFrame;
    }
    if (fish.left < count && fish.left != MapChunkSpawn::kFishPerFrame) return false;
    fish.left -= count;
    return true;
}

float SchoolArea() {
    return Random::Range(0.5f, 0.7f);
}

float3 OnPlane(const float3& p) {
    return {p.x, 0.0f, p.z};
}

}  // namespace

int MapChunkSpawn::GroupLast() {
    return Ids().last;
}

void MapChunkSpawn::Awake() {
    _collider = GetComponent<SphereCollider>();
    if (!_collider) _collider = &gameObject().AddComponent<SphereCollider>();
    _collider->isTrigger = true;
}

void MapChunkSpawn::Start() {
    // A boss level has no schools to clear: its fish are the boss's.
    if (GameOptions::LevelIsBoss()) return;
    _killToken = BoidSystem::KilledBoidTypeAt.Subscribe(
        [this](int group, int type, float3 position) { KilledBoidTypeAt(group, type, position); });
}

void MapChunkSpawn::Spawn(int count) {
    if (count < kMinSchool) return;
    // The factory refuses a school above its limit; a marker counting fish that never came could
    // never clear, so it asks for (and counts) no more than the factory makes.
    count = std::min(count, GameFishes::kMaxCount);
    _group = ++Ids().last;
    _count = _current = count;
    _min = static_cast<float>(count) / 2.0f;
    _pending = count;
    UpdateCollider();
}

void MapChunkSpawn::Respawn() {
    if (_min > static_cast<float>(_current)) return;
    // A marker whose school was refused has nothing to refill (it would make stray fish under id 0).
    if (_group == 0) return;
    _pending = _current;
    _respawned = true;
    UpdateCollider();
}

void MapChunkSpawn::Update() {
    if (_pending > 0 && TakeFrameFish(_pending)) MakeSchool();
}

void MapChunkSpawn::MakeSchool() {
    const float3 at = transform().position();
    GameFishes::SpawnAt(at.x, at.z, SchoolArea(), _group, _pending, GameOptions::Mission());
    _pending = 0;
}

// A cell switched off takes its fish away; what was not made yet is not made (Respawn asks again).
void MapChunkSpawn::OnDisable() {
    _pending = 0;
}

void MapChunkSpawn::UpdateCollider() {
    if (!_collider) return;
    _collider->radius = kTriggerRadius;
    _collider->SetEnabled(true);
    _showDistance = std::min(130.0f, 0.8f * _collider->radius);
}

void MapChunkSpawn::KilledBoidTypeAt(int group, int /*type*/, float3 /*position*/) {
    if (_readyToRemove || group != _group) return;
    _current -= 1;
    if (GameOptions::LevelIsGold || GameOptions::LevelAllFishIsGold) return;
    if (_min > static_cast<float>(_current)) {
        _readyToRemove = true;
        StopListening();
    }
}

void MapChunkSpawn::StopListening() {
    if (_killToken == 0) return;
    BoidSystem::KilledBoidTypeAt.Unsubscribe(_killToken);
    _killToken = 0;
}

void MapChunkSpawn::LateUpdate() {
    if (_removed) return;
    if (_readyToRemove) {
        Clear();
        return;
    }
    PointMarker();
}

void MapChunkSpawn::Clear() {
    if (!GameConfig::ABNoMapRevenue()) {
        // A refilled school pays once only: its first clearing was the reward.
        if (!GameCore::Pause && !_respawned && _count > 0) {
            GameOptions::LevelScore += kReward;
            GameOptions::LevelCoins += GameOptions::LevelCoinsScale * static_cast<float>(kReward);
        }
        Invoke(kClearedLabelDelay, [this] { ShowRemovedFX(); });
    }
    RemoveMarker();
    _pending = 0;
    GameFishes::RemoveByGroup(_group);
    if (_collider) _collider->SetEnabled(false);
    _removed = true;
}

void MapChunkSpawn::PointMarker() {
    if (!_shark || !_marker) return;
    const float3 here = OnPlane(transform().position());
    const float3 shark = OnPlane(_shark->transform().position());
    const float d = glm::distance(here, shark);
    if (d <= _showDistance) {
        _marker->SetActive(false);
        return;
    }
    const float3 u = (here - shark) / d;
    Transform& arrow = _marker->transform();
    arrow.localPosition = u * (GameOptions::CameraSize * 60.0f / 140.0f + 20.0f);
    arrow.SetRotation(steering::LookAlong(shark - arrow.position()));
    _marker->SetActive(true);
}

void MapChunkSpawn::OnTriggerEnter(SphereCollider& other) {
    auto* shark = other.gameObject().GetComponent<PlayerTargetBehaviour>();
    if (!shark) return;
    _shark = shark;
    if (_marker) return;
    Transform* parent = shark->Model ? shark->Model->transform().parent() : &shark->transform();
    _marker = CResources::Instantiate(kMarkerTemplate, parent);
    if (!_marker) return;
    _marker->transform().localPosition = float3(0);
    const float scale = static_cast<float>(_count) / 300.0f + 1.0f;
    _marker->transform().localScale = float3(scale);
    _marker->SetName("mg_" + std::to_string(_group));
}

void MapChunkSpawn::OnTriggerExit(SphereCollider& other) {
    if (!other.gameObject().GetComponent<PlayerTargetBehaviour>()) return;
    _shark = nullptr;
    RemoveMarker();
}

void MapChunkSpawn::RemoveMarker() {
    if (_marker) GameObject::Destroy(*_marker);
    _marker = nullptr;
}

void MapChunkSpawn::ShowRemovedFX() {
    const float3 at = transform().position();
    GameObject* fx = CResources::Instantiate(kClearedTemplate, float3(at.x, -50.0f, at.z));
    if (!fx) return;
    if (auto* label = fx->GetComponentInChildren<UIBonus>()) label->SetText("+50");
}

void MapChunkSpawn::OnDestroy() {
    // A marker gone with its cell at a rebuild must not go on counting eaten fish.
    StopListening();
    RemoveMarker();
}

}  // namespace shoal
