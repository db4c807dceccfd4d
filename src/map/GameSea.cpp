/*
 * Turns the player's entry into a sea's trigger into a current area shared by all seas and an
 * event without arguments, whose handlers read the names through AreaName and AreaNameEn.
 */
#include "map/GameSea.h"

#include "actors/PlayerTargetBehaviour.h"
#include "platform/Services.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace shoal {

namespace {

struct Area {
    std::string name;
    std::string nameEn;
};

Area& Current() {
    return Locator<Area>::value();
}

const bool kGameSeaResetRegistered = Services::Register("GameSea", &GameSea::Reset, ServiceTier::Game);

}  // namespace

const std::string& GameSea::AreaName() {
    return Current().name;
}

const std::string& GameSea::AreaNameEn() {
    return Current().nameEn;
}

void GameSea::Reset() {
    (void)kGameSeaResetRegistered;
    OnNewArea.Clear();
    Current() = {};
}

void GameSea::Awake() {
    _collider = &gameObject().AddComponent<SphereCollider>();
    _collider->isTrigger = true;
}

void GameSea::Start() {
    _collider->radius = Radius;
    // The sphere sits on the water, wherever the object itself lies.
    _collider->center.y = -transform().position().y;
}

void GameSea::OnTriggerEnter(SphereCollider& other) {
    if (!other.gameObject().GetComponent<PlayerTargetBehaviour>()) return;
    // Set before the event so handlers read the new names; leaving the sphere keeps them.
    Current() = {Name, NameEn};
    OnNewArea.Raise();
}

}  // namespace shoal
