#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace shoal {

class SphereCollider;

// A place on the map that opens a mission window when the player's shark arrives, once.
class MapSpecialLocation : public Component {
public:
    std::string Mission;  // the mission kind the window shows; empty: no window

    // The shark of the player (not a hunter) outside a pause: the one visitor places answer.
    static bool IsPlayerVisit(SphereCollider& other);
    // "Prefab/UI/Mission" under the screens' object, showing `kind`; false when there is none.
    static bool OpenMissionWindow(const std::string& kind);

protected:
    void Awake() override;
    void OnTriggerEnter(SphereCollider& other) override;

private:
    SphereCollider* _colider = nullptr;
};

}  // namespace shoal
