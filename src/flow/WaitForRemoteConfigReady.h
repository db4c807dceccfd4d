#pragma once

#include "platform/Event.h"
#include "platform/scene/Component.h"

namespace shoal {

class RemoteConfig;

// A simpler first-scene component: waits for the remote configuration, then loads "MainScene".
class WaitForRemoteConfigReady : public Component {
public:
    explicit WaitForRemoteConfigReady(RemoteConfig& remote) : _remote(remote) {}

    bool isRemoteReadyEventTriggered = false;
    static constexpr const char* kNextScene = "MainScene";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRemoteReady(bool ready);

    RemoteConfig& _remote;
    EventToken _subscription = 0;
};

}  // namespace shoal
