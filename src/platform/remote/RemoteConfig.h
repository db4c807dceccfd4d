#pragma once

#include "platform/Event.h"
#include "platform/remote/IRemoteValues.h"

namespace shoal {

// The game's side of the remote configuration: ready as soon as the service has fetched its values,
// or when a countdown of whole seconds runs out, whichever comes first. It keeps no timer of its
// own: the start scene calls Update every frame on the game thread.
class RemoteConfig {
public:
    static constexpr int kDefaultCountdownSeconds = 5;

    explicit RemoteConfig(IRemoteValues& values, int countdownSeconds = kDefaultCountdownSeconds);

    // Lets the service hand over its values, then advances the countdown by the frame's time.
    void Update(float dt);

    bool IsReady() const { return _ready; }
    // Raised once, with true, when the configuration becomes ready.
    Event<bool> OnReady;

    IRemoteValues& Values() { return _values; }
    int SecondsLeft() const { return _secondsLeft; }

private:
    void BecomeReady();

    IRemoteValues& _values;
    int _secondsLeft;
    float _stepTime = 0.0f;  // time gathered towards the next whole second
    bool _ready = false;
};

}  // namespace shoal
