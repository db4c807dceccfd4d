#pragma once

namespace shoal {

// The object templates of the enemy sharks: "Prefab/Hunter" (what the map's cells make),
// "Prefab/Boss" (a boss level's shark) and the label effect of an eaten hunter,
// "Prefab/FX/fx_fish_hunter". Their tuned values come from data/sharks.json.
namespace SharkTemplates {

void Register();

// The values a designer tunes, as read (defaults where the file says nothing).
struct HunterValues {
    float TargetDistance = 10;
    float BitePower = 10;
    float Price = 100;
};
struct BossValues {
    float TargetDistance = 10;
    float BiteDistance = 5;
    float BitePower = 10;
    float MoveRadius = 100;
    float MoveSpeed = 1;
    float RotateSpeed = 1;
    float Size = 3;
    float timerSpeed = 0;
    float StartDistance = 150;  // where it is made, ahead of the player on +z
};
const HunterValues& Hunter();
const BossValues& Boss();

}  // namespace SharkTemplates
}  // namespace shoal
