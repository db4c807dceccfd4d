/*
 * Opens a mission window when the player's shark enters a trigger sphere, then turns that sphere
 * off. Awake makes the collider on the same object a trigger; OnTriggerEnter filters visitors
 * through IsPlayerVisit and hands the stored mission kind to OpenMissionWindow. Both of those
 * helpers are static and use no instance state.
 */
#include "map/MapSpecialLocation.h"

#include "actors/Shark.h"
#include "game/GameCore.h"
#include "game/GameHooks.h"
#include "game/MissionWindow.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "progression/CResources.h"

namespace shoal {

bool MapSpecialLocation::IsPlayerVisit(SphereCollider& other) {
    if (GameCore::Pause) return false;
    const Shark* shark = other.gameObject().GetComponent<Shark>();
    return shark && !shark->AI;
}

bool MapSpecialLocation::OpenMissionWindow(const std::string& kind) {
    GameObject* window = CResources::Instantiate("Prefab/UI/Mission", GameHooks::Current().screenRoot);
    if (!window) return false;
    Transform& t = window->transform();
    t.localScale = float3(1);
    t.localPosition = float3(0);
    t.localRotation = quaternion(1, 0, 0, 0);
    auto* mission = window->GetComponentInChildren<IMissionWindow>(true);
    if (!mission) return false;
    mission->AutoMinimize(3);
    mission->SetMission(kind);
    mission->SetPosition(0, -500);
    mission->SetFade(0);
    mission->ShowWindow(1);
    return true;
}

void MapSpecialLocation::Awake() {
    _colider = GetComponent<SphereCollider>();
    if (_colider) _colider->isTrigger = true;
}

void MapSpecialLocation::OnTriggerEnter(SphereCollider& other) {
    // A trigger added after this component woke is still the one to switch off.
    if (!_colider) _colider = GetComponent<SphereCollider>();
    // Must come before the switch-off below: a hunter, or an entry during a pause, leaves the
    // trigger on for a later visit.
    if (!IsPlayerVisit(other)) return;
    // An empty kind skips the window but still uses up the place's single visit.
    if (!Mission.empty()) OpenMissionWindow(Mission);
    // Once per place: coming back does not open it again.
    if (_colider) _colider->SetEnabled(false);
}

}  // namespace shoal
