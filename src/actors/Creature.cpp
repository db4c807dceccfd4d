/*
 * Makes the creature's collider a trigger on waking and adds one to its kind's mission counter
 * when a shark that is not AI-driven enters it.
 */
#include "actors/Creature.h"

#include "actors/Shark.h"
#include "missions/GameMissions.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "progression/GameOptions.h"
#include "render/TailMotion.h"

namespace shoal {

std::string_view CreatureCounter(CreatureType type) {
    switch (type) {
        case CreatureType::Buterfly: return "buterfly";
        case CreatureType::Manta: return "manta";
        case CreatureType::Orca: return "orca";
        case CreatureType::Stingray: return "stingray";
        case CreatureType::Turtle: return "turtle";
        case CreatureType::Whale: return "whale";
        case CreatureType::Jelly: return "jelly";
    }
    // Reached only by a value outside the enum, since the switch handles each named kind.
    return "stingray";
}

void Creature::Awake() {
    if (auto* collider = GetComponent<SphereCollider>()) collider->isTrigger = true;
    GameOptions::SetupTailMotion(gameObject().GetComponentInChildren<TailMotion>(true), true);
}

void Creature::OnTriggerEnter(SphereCollider& other) {
    // Only entering counts: a shark that stays inside adds nothing more until it leaves and comes
    // back.
    const Shark* shark = other.gameObject().GetComponent<Shark>();
    if (!shark || shark->AI) return;
    GameMissions::AddValue(CreatureCounter(Type), 1);
}

}  // namespace shoal
