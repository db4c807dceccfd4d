#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace shoal {

enum class CreatureType { Buterfly, Manta, Orca, Stingray, Turtle, Whale, Jelly };

// The mission counter a creature kind counts under: its name in lower case ("stingray").
std::string_view CreatureCounter(CreatureType type);

// A map creature the missions count: every time the player's shark swims into it, the counter
// of its kind goes up by one.
class Creature : public Component {
public:
    CreatureType Type = CreatureType::Stingray;

protected:
    void Awake() override;
    void OnTriggerEnter(SphereCollider& other) override;
};

}  // namespace shoal
