#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace shoal {

// A flight of coins into the wallet, as the end and welcome-back screens start it: `onCoinsTrack`
// when the coins arrive (the screen credits them then), `onComplete` when the flight is over (the
// screen moves on). Each is called once per Spawn.
class ICoinFlight {
public:
    virtual ~ICoinFlight() = default;
    virtual void Spawn(int coins, std::function<void()> onCoinsTrack, std::function<void()> onComplete) = 0;
};

// The flight without pictures: the coins arrive after kArrive seconds and the flight ends
// kFinish seconds after the start. The screens use it until the HUD widgets' flight is attached.
class TimedCoinFlight final : public Component, public ICoinFlight {
public:
    static constexpr float kArrive = 0.8f;
    static constexpr float kFinish = 1.2f;

    void Spawn(int coins, std::function<void()> onCoinsTrack, std::function<void()> onComplete) override;
    int lastCoins() const { return _lastCoins; }

private:
    int _lastCoins = 0;
};

}  // namespace shoal
