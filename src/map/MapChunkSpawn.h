#pragma once

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace shoal {

class GameObject;
class PlayerTargetBehaviour;
class SphereCollider;

// The owner of one fish school on the map, on a ground object of a cell or on the map's centre.
// It counts the school's eaten fish; once half of them are gone it clears the rest and pays the
// player; while the shark is inside its trigger but away from the school, an arrow around the
// shark points to it; when its cell comes back on it refills the fish that were left.
class MapChunkSpawn : public Component {
public:
    static constexpr int kMinSchool = 100;  // smaller schools are not made
    static constexpr float kTriggerRadius = 300;
    // Fish the markers make in one frame: a new cell's schools come over its first frames, so a
    // cell made ahead of the shark costs no frame more than this (and at least one school a frame).
    static constexpr int kFishPerFrame = 2500;

    // School ids: run-wide, the next school takes the next one (2, 3, …).
    static int GroupLast();
    int Group() const { return _group; }

    // Makes the school (counts below 100 are refused; above the factory's limit are capped). Its
    // id, size and trigger are set at once; its fish come in one of the next frames (Update).
    void Spawn(int count);
    // Fills the school up again with the fish not eaten, unless it was cleared.
    void Respawn();
    void UpdateCollider();
    void KilledBoidTypeAt(int group, int type, float3 position);
    // The "+50" label over the cleared school.
    void ShowRemovedFX();
    void RemoveMarker();

    // ---- What it holds (tools, tests) ----
    int count() const { return _count; }
    int current() const { return _current; }
    bool readyToRemove() const { return _readyToRemove; }
    bool removed() const { return _removed; }
    bool respawned() const { return _respawned; }
    bool listening() const { return _killToken != 0; }
    // Fish asked for and not yet made.
    int pending() const { return _pending; }
    GameObject* marker() const { return _marker; }
    float showDistance() const { return _showDistance; }
    SphereCollider* collider() const { return _collider; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(SphereCollider& other) override;
    void OnTriggerExit(SphereCollider& other) override;

private:
    void StopListening();
    void MakeSchool();
    void Clear();
    void PointMarker();

    int _group = 0;
    int _current = 0;
    float _min = 0;
    int _count = 0;
    int _pending = 0;
    bool _readyToRemove = false;
    bool _removed = false;
    bool _respawned = false;
    float _showDistance = 0;
    SphereCollider* _collider = nullptr;
    PlayerTargetBehaviour* _shark = nullptr;
    GameObject* _marker = nullptr;
    EventToken _killToken = 0;
};

}  // namespace shoal
