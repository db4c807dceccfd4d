#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace shoal {

class ParticleSystem;
class SharkHead;

// What the player shark and the enemy sharks share: health, size, price, the jaw of the current
// skin and the skin's name, and the three things one shark does to another.
class Shark : public Component {
public:
    float Health = 100;
    float HealthMax = 100;
    ParticleSystem* EatEffect = nullptr;  // particles when this shark eats or is bitten
    float Price = 100;                    // coins paid to the player for eating this shark
    float Size = 3;
    float SizeMax = 2.8f;       // size at full health (player shark)
    bool AI = true;             // false only for the player shark
    SharkHead* Head = nullptr;  // the jaw of the current skin model (named apart from its type)
    int FishEated = 0;

    const std::string& sharkSkin() const { return _sharkSkin; }
    void SetSharkSkin(std::string skin) { _sharkSkin = std::move(skin); }

    virtual void EatShark(Shark& /*shark*/) {}
    virtual void BiteByShark(Shark& /*shark*/) {}
    virtual bool UnderProtection() const { return false; }

    // The HUD's revive by advertisement.
    void RestoreFullHealth() { Health = HealthMax; }
    bool SameSkin(const Shark& shark) const { return _sharkSkin == shark._sharkSkin; }
    // On a boss level no two sharks count as the same skin.
    bool SameSkinAndNotABoss(const Shark& shark) const;

protected:
    std::string _sharkSkin;
};

}  // namespace shoal
