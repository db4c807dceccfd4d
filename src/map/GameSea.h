#pragma once

#include <string>

#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class SphereCollider;

// A named sea area: a sphere trigger centred on the water plane; the player's shark entering it
// makes its name the current area and raises OnNewArea (the HUD shows the name).
class GameSea : public Component {
public:
    std::string Name;    // Chinese, as the player sees it
    std::string NameEn;  // English
    float Radius = 100;  // plane units

    static inline Event<> OnNewArea;
    // The last area entered (Chinese and English names); empty before the first.
    static const std::string& AreaName();
    static const std::string& AreaNameEn();
    static void Reset();

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(SphereCollider& other) override;

private:
    SphereCollider* _collider = nullptr;
};

}  // namespace shoal
