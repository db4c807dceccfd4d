#include "map/Atlantis.h"

#include "map/MapSpecialLocation.h"
#include "platform/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "progression/GameOptions.h"

namespace shoal {

void Atlantis::Awake() {
    _colider = GetComponent<SphereCollider>();
    if (_colider) _colider->isTrigger = true;
}

void Atlantis::OnTriggerEnter(SphereCollider& other) {
    // A trigger added after this component woke is still the one to switch off.
    if (!_colider) _colider = GetComponent<SphereCollider>();
    if (!MapSpecialLocation::IsPlayerVisit(other)) return;
    Log::Message("<color=#FF0000>[atlantis]</color> Visit lost city of Atlantis");
    MapSpecialLocation::OpenMissionWindow(kMission);
    GameOptions::SetBool(VALUE, true);
    if (_colider) _colider->SetEnabled(false);
}

}  // namespace shoal
