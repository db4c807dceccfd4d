/*
 * Listens for the remote configuration's ready event from waking until destruction, and loads the
 * next scene on the first one, whatever value it carries.
 */
#include "flow/WaitForRemoteConfigReady.h"

#include "platform/remote/RemoteConfig.h"
#include "platform/scene/SceneManager.h"

namespace shoal {

void WaitForRemoteConfigReady::Awake() {
    _subscription = _remote.OnReady.Subscribe([this](bool ready) { OnRemoteReady(ready); });
}

void WaitForRemoteConfigReady::OnDestroy() {
    _remote.OnReady.Unsubscribe(_subscription);
}

void WaitForRemoteConfigReady::OnRemoteReady(bool /*ready*/) {
    // A repeated event must not start a second load.
    if (isRemoteReadyEventTriggered) return;
    isRemoteReadyEventTriggered = true;
    SceneManager::LoadSceneAsync(kNextScene);
}

}  // namespace shoal
