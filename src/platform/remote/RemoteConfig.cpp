/*
 * Counts down whole seconds of frame time and raises OnReady once, when the values are fetched or
 * the count reaches zero.
 */
#include "platform/remote/RemoteConfig.h"

#include <algorithm>

namespace shoal {

RemoteConfig::RemoteConfig(IRemoteValues& values, int countdownSeconds)
    : _values(values), _secondsLeft(std::max(countdownSeconds, 0)) {}

void RemoteConfig::Update(float dt) {
    if (_ready) return;
    _values.Poll();
    if (_values.Fetched() || _secondsLeft <= 0) {
        BecomeReady();
        return;
    }
    _stepTime += std::max(dt, 0.0f);
    // A long frame can use up several seconds: 0.5 gathered plus a dt of 2.0 takes off 2 and keeps
    // 0.5.
    while (_stepTime >= 1.0f && _secondsLeft > 0) {
        _stepTime -= 1.0f;
        --_secondsLeft;
    }
    if (_secondsLeft <= 0) BecomeReady();
}

void RemoteConfig::BecomeReady() {
    if (_ready) return;
    // Set before raising, so handlers already see IsReady as true.
    _ready = true;
    OnReady.Raise(true);
}

}  // namespace shoal
