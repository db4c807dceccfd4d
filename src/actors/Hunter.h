#pragma once

#include <string>

#include "actors/Shark.h"
#include "game/GameBoosterType.h"

namespace shoal {

// An enemy shark: wanders around its start point, hunts fish where a school is crowded, grows
// with every fish, and attacks the player when at least as big or flees when smaller. The map's
// cells create them from "Prefab/Hunter" and set their kind before they wake.
class Hunter : public Shark {
public:
    // Set by the boosters: every hunter treats the player as bigger; hunters' turning and
    // swimming are multiplied.
    static inline bool IgnorePlayerSize = false;
    static inline float TimeScale = 1;

    float TargetDistance = 10;
    float BiteDistance = 5;
    float BitePower = 10;
    float MoveSpeed = 1;
    float RotateSpeed = 1;
    bool NoAttack = false;
    bool NoFishing = false;
    GameBoosterType Booster = GameBoosterType::None;

    // Kind 0-5 on the map (skin and speed multipliers); any other kind is the megalodon.
    void SetType(int type);
    // Makes the skin model at once (the special sharks).
    void SetSkin(std::string skin);
    // Size from the fish eaten, speed and turning from size, model scale and trigger radius.
    void UpdateSizeAndSpeed();
};

}  // namespace shoal
